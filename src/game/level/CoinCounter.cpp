/*
 * Reads the stored balance every update but writes the label only when the number has changed.
 */
#include "game/level/CoinCounter.hpp"

#include <string>

#include "game/core/Prefs.hpp"
#include "platform/runtime/reflect.hpp"

void CoinCounter::on_enable() {
    // Forgetting the last number makes the label be rewritten on enabling, even for an unchanged
    // balance.
    shown_ = -1;
    Show(Prefs().get_int("Total_coins"));
}

void CoinCounter::update() { Show(Prefs().get_int("Total_coins")); }

void CoinCounter::Show(int coins) {
    if (coins == shown_ || !Label) return;
    shown_ = coins;
    Label->text = std::to_string(coins);
}

AXESTORM_REGISTER_COMPONENT(CoinCounter) { type.field("Label", &CoinCounter::Label); }
