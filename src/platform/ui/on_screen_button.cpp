/*
 * Passes a hold button's state to the input system as the value of one device control, and returns
 * whether that control took it.
 */
#include "platform/ui/on_screen_button.hpp"

#include "platform/input/input_system.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace platform::ui {

bool OnScreenButton::held_changed(bool held) {
    auto& input = input::InputSystem::of(engine());
    if (input.send_control_value(control_path, held ? 1.0f : 0.0f)) return true;
    log::warning("OnScreenButton on '{}': no on-screen control can stand in for '{}'", game_object().name(),
                 control_path);
    return false;
}

}  // namespace platform::ui

using platform::ui::OnScreenButton;
AXESTORM_REGISTER_TYPE_NAMED(OnScreenButton, "OnScreenButton") {
    // `interactable` is inherited, so its address has a base class's member-pointer type; the cast
    // turns it into a member of OnScreenButton.
    type.field("control_path", &OnScreenButton::control_path).field("interactable", static_cast<bool OnScreenButton::*>(&OnScreenButton::interactable));
}
