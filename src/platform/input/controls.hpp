// Control paths: how a binding names the controls it reads.
//
//   <Keyboard>/w  <Keyboard>/upArrow  <Keyboard>/leftShift  <Keyboard>/anyKey
//   <Mouse>/position  <Mouse>/delta  <Mouse>/scroll  <Mouse>/leftButton  <Mouse>/scroll/y
//   <Touchscreen>/touch*/position  <Touchscreen>/touch0/press  <Touchscreen>/primaryTouch/delta
//   <Gamepad>/leftStick  <Gamepad>/leftStick/up  <Gamepad>/leftTrigger  <Gamepad>/dpad
//   <Gamepad>/buttonSouth  */{Submit}  */{Cancel}  <Mouse>/{Point}
// Layouts and control names compare without regard to case. "*" as the device matches every
// device; "touch*" every finger; "{Usage}" the controls that serve that purpose (Submit: Enter
// and buttonSouth; Cancel: Escape and buttonEast; Point: mouse position and primary touch;
// PrimaryAction: left button and touch press; SecondaryAction: right button).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/devices.hpp"
#include "platform/input/input_value.hpp"

namespace platform::input {

class InputSystem;

struct ControlReading {
    InputValue value;
    float magnitude = 0;
    InputDevice device;
    std::string control;  // "<Keyboard>/w", "<Gamepad>/leftStick"…
};

// The device family a path names; empty for "*" or an unknown layout.
std::optional<DeviceKind> path_device(std::string_view path);
// Whether the path can name controls of a device of this family.
bool path_may_use(std::string_view path, DeviceKind kind);

// Appends a reading for every control the path names on the present devices (only those in
// `allowed` when given).
void read_controls(const InputSystem& input, std::string_view path, const std::vector<InputDevice>* allowed,
                   std::vector<ControlReading>& out);

}  // namespace platform::input
