// Keeps a player-input component on the control scheme it started with: a touch player who also
// brushes a key or a pad does not see the controls switch under them.
#pragma once

#include "platform/input/player_input.hpp"
#include "platform/runtime/component.hpp"

class MobileDisableAutoSwitchControls : public platform::Component {
public:
    platform::Ref<platform::input::PlayerInput> playerInput;

    void start() override { DisableAutoSwitchControls(); }
    void DisableAutoSwitchControls() { playerInput->never_auto_switch_schemes = true; }
};
