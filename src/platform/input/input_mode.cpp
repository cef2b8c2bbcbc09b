/*
 * Turns device kinds, platforms and names into input modes, and holds the one step that changes
 * the tracker. device_used passes the kind through input_mode_of and compares the result with the
 * mode chosen before.
 */
#include "platform/input/input_mode.hpp"

#include "platform/services/text.hpp"

namespace platform::input {

std::string_view input_mode_name(InputMode mode) {
    switch (mode) {
        case InputMode::keyboard_mouse: return "keyboard_mouse";
        case InputMode::gamepad: return "gamepad";
        case InputMode::touch: return "touch";
    }
    return "keyboard_mouse";
}

std::optional<InputMode> input_mode_from_name(std::string_view name) {
    for (InputMode mode : {InputMode::keyboard_mouse, InputMode::gamepad, InputMode::touch})
        if (equals_ignoring_case(name, input_mode_name(mode))) return mode;
    return std::nullopt;
}

InputMode starting_input_mode(RuntimePlatform platform) {
    return platform == RuntimePlatform::desktop ? InputMode::keyboard_mouse : InputMode::touch;
}

std::optional<InputMode> input_mode_of(DeviceKind kind) {
    switch (kind) {
        case DeviceKind::keyboard:
        case DeviceKind::mouse:
        case DeviceKind::pen: return InputMode::keyboard_mouse;
        case DeviceKind::gamepad:
        case DeviceKind::joystick: return InputMode::gamepad;
        case DeviceKind::touchscreen: return InputMode::touch;
        case DeviceKind::xr_controller: return std::nullopt;
    }
    return std::nullopt;
}

bool InputModeTracker::device_used(DeviceKind kind) {
    std::optional<InputMode> mode = input_mode_of(kind);
    // Stored before the early return below, so going from keys to the mouse updates last_device_
    // while the mode stays. A kind without a mode leaves both as they were.
    if (mode) last_device_ = kind;
    // chosen_ is empty at first, so a first key press on desktop returns true and counts as a
    // change, though mode() already gave keyboard_mouse.
    if (!mode || chosen_ == mode) return false;
    chosen_ = mode;
    ++changes_;
    return true;
}

}  // namespace platform::input
