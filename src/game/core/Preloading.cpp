/*
 * Fills in the saved values that later scenes rely on, then hands over to the loading panel.
 */
#include "game/core/Preloading.hpp"

#include "game/core/GameData.hpp"
#include "game/core/Prefs.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/runtime/scene_manager.hpp"

void Preloading::start() {
    // Must come before the panel is shown, since the panel leads on to the main menu.
    Set_prefs();
    Loading_panel->set_active(true);
}

void Preloading::Set_prefs() {
    auto& prefs = Prefs();
    // Worked out at every start but stored only when "Total_coins" is missing, so a returning
    // player's balance is kept.
    Coins_for_user = engine().services().is_development_build() ? Game_dev_conns : Game_ini_coins;
    if (!prefs.has_key("Current_char")) prefs.set_int("Current_char", 1);
    // Read after the default is written, so a first run gets 1.
    GameData::CharacterSelected = prefs.get_int("Current_char");
    if (!prefs.has_key("Total_coins")) prefs.set_int("Total_coins", Coins_for_user);
    prefs.set_int("unlocked_chars1", 1);
}

void Preloading::StartLoading() { engine().scenes().load("MainMenu"); }

AXESTORM_REGISTER_COMPONENT(Preloading) {
    type.field("Game_ini_coins", &Preloading::Game_ini_coins)
        .field("Game_dev_conns", &Preloading::Game_dev_conns)
        .field("Coins_for_user", &Preloading::Coins_for_user)
        .field("Loading_panel", &Preloading::Loading_panel)
        .method("Set_prefs", &Preloading::Set_prefs)
        .method("StartLoading", &Preloading::StartLoading);
}
