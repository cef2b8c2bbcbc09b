// The devices the input system knows and the state each keeps within one frame. The window, the
// headless runner and scenario files feed them through InputSystem (input_system.hpp); game code
// reads them there. Screen positions are window pixels with the origin at the bottom left, y up
// (the same space as UI pointer events).
#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector.hpp"

namespace platform::input {

// Device families, named in control paths by their layout: "<Keyboard>", "<Mouse>",
// "<Touchscreen>", "<Gamepad>", "<Joystick>", "<Pen>", "<XRController>". The host feeds the
// first four; bindings to the others are valid but never actuate.
enum class DeviceKind { keyboard, mouse, touchscreen, gamepad, joystick, pen, xr_controller };

std::string_view layout_name(DeviceKind kind);
// Case-insensitive; accepts the name with or without angle brackets.
std::optional<DeviceKind> device_kind_from_layout(std::string_view layout);

// One device: its family and, for game controllers, the id the window gave it (0 otherwise).
struct InputDevice {
    DeviceKind kind = DeviceKind::keyboard;
    int id = 0;
    bool operator==(const InputDevice&) const = default;
};

enum class MouseButton { left, right, middle, forward, back };
inline constexpr int mouse_button_count = 5;
// "left", "right", "middle", "forward", "back" (case-insensitive).
std::optional<MouseButton> mouse_button_from_name(std::string_view name);

struct MouseState {
    Vec2 position;  // last known pointer position
    Vec2 delta;     // movement this frame
    Vec2 scroll;    // wheel movement this frame (y > 0: away from the player)
    std::array<bool, mouse_button_count> held{}, pressed{}, released{};
    bool is_down(MouseButton b) const { return held[int(b)]; }
    bool went_down(MouseButton b) const { return pressed[int(b)]; }
    bool went_up(MouseButton b) const { return released[int(b)]; }
};

enum class TouchPhase { began, moved, stationary, ended, canceled };
std::string_view touch_phase_name(TouchPhase phase);

// One finger on the screen, as seen in the current frame. A touch that ended or was canceled is
// listed for the one frame in which it did so.
struct Touch {
    int finger_id = 0;
    Vec2 position;
    Vec2 start_position;
    Vec2 delta_position;  // movement this frame
    TouchPhase phase = TouchPhase::began;
    bool active() const { return phase != TouchPhase::ended && phase != TouchPhase::canceled; }
};

// Gamepad buttons go by their standard names (case-insensitive): "buttonSouth", "buttonEast",
// "buttonWest", "buttonNorth", "leftShoulder", "rightShoulder", "leftStickPress",
// "rightStickPress", "start", "select", "dpad/up", "dpad/down", "dpad/left", "dpad/right".
// Aliases: "a"/"cross", "b"/"circle", "x"/"square", "y"/"triangle", "dpadUp"… Returns the
// canonical lower-case name, or empty when unknown.
std::string gamepad_button_name(std::string_view name);

// A stick after its radial dead zone: lengths below `min` read as 0, above `max` as 1, and the
// range between is stretched over 0…1.
Vec2 stick_with_deadzone(Vec2 raw, float min = 0.125f, float max = 0.925f);

struct GamepadState {
    int id = 0;
    Vec2 left_stick, right_stick;      // raw, y up, each axis in -1…1
    float left_trigger = 0, right_trigger = 0;  // 0…1
    std::set<std::string, std::less<>> held, pressed, released;  // canonical button names
    bool is_down(std::string_view button) const;
    bool went_down(std::string_view button) const;
    // The d-pad as a vector: (right - left, up - down).
    Vec2 dpad() const;
};

}  // namespace platform::input
