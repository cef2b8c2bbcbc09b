// The boot: prepares the saved state on the first frame, shows the loading panel and, when the
// bar is full, loads the main menu.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class Preloading : public platform::Component {
public:
    int Game_ini_coins = 50;
    int Game_dev_conns = 99999;
    int Coins_for_user = 0;
    platform::Ref<platform::GameObject> Loading_panel;

    void start() override;

    // The first-run step, run at every start of the boot scene.
    void Set_prefs();
    // Reached as the named message "StartLoading" from the boot loading bar.
    void StartLoading();
};
