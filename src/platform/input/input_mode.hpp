// Input modes: which kind of device the player is using right now, so that what the screen shows
// can follow it (on-screen controls for a finger, none for keys and a mouse or a game controller;
// prompts that name the device in hand). The last device that gave real input chooses the mode:
// a touch chooses touch; a key, a mouse button, the wheel or mouse movement chooses keyboard and
// mouse; a pad button, a trigger or a stick pushed past its dead zone chooses the game
// controller. Connecting a device, letting go of a control or a resting stick chooses nothing.
// Before any input the mode is the platform's own: touch on phones, keyboard and mouse on desktop.
//
// The engine's input system keeps one tracker (InputSystem::input_mode()); on-screen controls
// that stand in for a device do not count as that device.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/input/devices.hpp"
#include "platform/services/services.hpp"

namespace platform::input {

enum class InputMode { keyboard_mouse, gamepad, touch };

// "keyboard_mouse", "gamepad", "touch".
std::string_view input_mode_name(InputMode mode);
// The same names, case-insensitive; empty for anything else.
std::optional<InputMode> input_mode_from_name(std::string_view name);

// Touch on android and iphone, keyboard and mouse on desktop.
InputMode starting_input_mode(RuntimePlatform platform);

// The mode a device family belongs to: a pen goes with the mouse, a joystick with the game
// controller; an XR controller belongs to none.
std::optional<InputMode> input_mode_of(DeviceKind kind);

class InputModeTracker {
public:
    // The mode chosen by the last device used, or the platform's starting mode before any.
    InputMode mode(RuntimePlatform platform) const { return chosen_ ? *chosen_ : starting_input_mode(platform); }

    // A device gave real input. Returns true when that changed the chosen mode.
    bool device_used(DeviceKind kind);
    // Back to the platform's starting mode.
    void reset() {
        chosen_.reset();
        last_device_.reset();
    }
    // The kind of the last device that gave real input (keys or the mouse, within one mode).
    std::optional<DeviceKind> last_device() const { return last_device_; }

    // Counts the changes of the chosen mode, so that a reader can tell a change it missed.
    std::uint64_t changes() const { return changes_; }

private:
    std::optional<InputMode> chosen_;
    std::optional<DeviceKind> last_device_;
    std::uint64_t changes_ = 0;
};

}  // namespace platform::input
