// An action of a player-input component, looked up by name once and kept. The component may
// rebuild its live actions (a new asset); then the kept action is found again by name instead of
// being read after it is gone. Null while the component or the action is missing.
#pragma once

#include <string_view>

#include "platform/input/input_actions.hpp"
#include "platform/input/player_input.hpp"

inline platform::input::InputAction* live_player_action(platform::input::PlayerInput* input,
                                                       platform::input::InputAction*& cached, std::string_view name) {
    platform::input::InputActionSet* set = input ? input->actions() : nullptr;
    if (!set) return cached = nullptr;
    if (!cached || !set->contains(cached)) cached = set->find_action(name);
    return cached;
}
