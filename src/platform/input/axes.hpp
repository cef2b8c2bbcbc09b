// Named input axes: a float per name, made from keys, mouse movement or sticks.
//
// Standard axes (NamedAxes::standard()):
//   "Horizontal"  keys Left/Right and A/D; gamepad left stick x
//   "Vertical"    keys Down/Up and S/W; gamepad left stick y
//   "Mouse X", "Mouse Y"   mouse movement this frame (pixels) × 0.1
//   "Mouse ScrollWheel"    wheel movement this frame × 0.1
//   "Fire1" (LeftControl, mouse left, gamepad buttonSouth), "Fire2" (LeftAlt, mouse right),
//   "Fire3" (LeftShift, mouse middle), "Jump" (Space, gamepad buttonNorth),
//   "Submit" (Enter, Space, gamepad buttonSouth), "Cancel" (Escape, gamepad buttonEast)
// Key axes move towards their target (-1, 0 or 1) at `sensitivity` units per second and back to
// 0 at `gravity` units per second (both 3 for the movement axes); with `snap`, pressing the
// opposite direction first jumps to 0. Several entries with one name combine: the value of the
// entry that is furthest from 0 wins.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform::input {

class InputSystem;

enum class AxisInput {
    keys,            // negative/positive (and alternative) buttons
    mouse_x, mouse_y, mouse_scroll,
    left_stick_x, left_stick_y, right_stick_x, right_stick_y,  // any connected gamepad
};

struct AxisEntry {
    std::string name;
    AxisInput input = AxisInput::keys;
    // Button names for AxisInput::keys: key names, "mouse left|right|middle|forward|back", or
    // "gamepad <button>" (any connected gamepad).
    std::string negative, positive, alt_negative, alt_positive;
    float gravity = 3;
    float sensitivity = 3;
    float dead = 0.001f;  // stick values closer to 0 than this read as 0
    bool snap = true;
    bool invert = false;
};

class NamedAxes {
public:
    NamedAxes();  // the standard axes
    static std::vector<AxisEntry> standard();

    // Adds an entry (several may share a name) / removes every entry of a name.
    void define(AxisEntry entry);
    void remove(std::string_view name);
    bool has(std::string_view name) const;

    // Empty for an unknown name.
    std::optional<float> value(std::string_view name) const;
    std::optional<float> raw(std::string_view name) const;

    // Advances the smoothing by `dt` real seconds with this frame's device state.
    void update(const InputSystem& input, float dt);
    void reset();

private:
    struct Slot {
        AxisEntry entry;
        float value = 0;
        float raw = 0;
    };
    float button(const InputSystem& input, const std::string& name) const;
    std::vector<Slot> slots_;
};

}  // namespace platform::input
