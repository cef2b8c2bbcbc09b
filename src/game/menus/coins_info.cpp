/*
 * Copies the stored coin total into the field and the label on each enable and again at start; in
 * between, the label stays as it was until show_coins is called.
 */
#include "game/menus/coins_info.hpp"

#include <fmt/format.h>

#include "game/core/Prefs.hpp"
#include "platform/runtime/reflect.hpp"

void coins_info::on_enable() { show_coins(); }
void coins_info::start() { show_coins(); }

void coins_info::show_coins() {
    coins = Prefs().get_int("Total_coins");
    coin_text->text = fmt::format("{}", coins);
}

AXESTORM_REGISTER_COMPONENT(coins_info) {
    type.field("coins", &coins_info::coins).field("coin_text", &coins_info::coin_text).method("show_coins", &coins_info::show_coins);
}
