// An on-screen button that stands in for one control of a device, so the actions bound to that
// control see it pressed while a finger (or the mouse) holds the button:
//
//   { "type": "OnScreenButton", "control_path": "<Gamepad>/leftTrigger" }
//
// Paths are those InputSystem::send_control_value takes ("<Gamepad>/leftTrigger",
// "<Keyboard>/leftShift", "<Gamepad>/buttonSouth", …). Pressing sends 1, letting go or the button
// going away sends 0, so a control is never left held down. A path no on-screen control can
// stand in for is logged with the object's name when it is first pressed and does nothing.
#pragma once

#include <string>

#include "platform/ui/touch_controls.hpp"

namespace platform::ui {

// A hold button whose state is a device control's, not a list of method bindings.
class OnScreenButton : public HoldButton {
public:
    std::string control_path;

protected:
    bool held_changed(bool held) override;
};

}  // namespace platform::ui
