/*
 * Turns keys, buttons, mouse movement and sticks into named floats. update() goes through every
 * slot and stores two numbers: raw, the input of the moment, and value, which for key entries
 * approaches raw over successive calls. value() and raw() only read what is stored, so they show
 * the state as of the last update or reset. Slots that share a name are advanced separately and
 * combined only when read.
 */
#include "platform/input/axes.hpp"

#include <cctype>
#include <cmath>

#include "platform/input/input_system.hpp"
#include "platform/math/helpers.hpp"

namespace platform::input {

namespace {
// One speed serves as both sensitivity and gravity, so these entries rise and fall at the same
// rate.
AxisEntry keys(const char* name, const char* neg, const char* pos, const char* alt_neg, const char* alt_pos,
               float speed = 3) {
    AxisEntry e;
    e.name = name;
    e.negative = neg;
    e.positive = pos;
    e.alt_negative = alt_neg;
    e.alt_positive = alt_pos;
    e.gravity = e.sensitivity = speed;
    return e;
}
// Gravity and snap are used only for key entries in update(), so they are switched off here.
// `dead` matters only for sticks.
AxisEntry moved(const char* name, AxisInput input, float sensitivity, float dead = 0) {
    AxisEntry e;
    e.name = name;
    e.input = input;
    e.sensitivity = sensitivity;
    e.gravity = 0;
    e.dead = dead;
    e.snap = false;
    return e;
}
// At 1000 units per second, any frame of 1 ms or longer covers the whole way from 0 to 1.
constexpr float button_speed = 1000;  // buttons reach 1 and fall back to 0 within a frame
}  // namespace

// An entry has room for two positive buttons. "Fire1" and "Submit" have three sources each, so
// their gamepad button gets an entry of its own.
std::vector<AxisEntry> NamedAxes::standard() {
    return {
        keys("Horizontal", "left", "right", "a", "d"),
        keys("Vertical", "down", "up", "s", "w"),
        moved("Horizontal", AxisInput::left_stick_x, 1, 0.001f),
        moved("Vertical", AxisInput::left_stick_y, 1, 0.001f),
        moved("Mouse X", AxisInput::mouse_x, 0.1f),
        moved("Mouse Y", AxisInput::mouse_y, 0.1f),
        moved("Mouse ScrollWheel", AxisInput::mouse_scroll, 0.1f),
        keys("Fire1", "", "leftcontrol", "", "mouse left", button_speed),
        keys("Fire1", "", "gamepad buttonsouth", "", "", button_speed),
        keys("Fire2", "", "leftalt", "", "mouse right", button_speed),
        keys("Fire3", "", "leftshift", "", "mouse middle", button_speed),
        keys("Jump", "", "space", "", "gamepad buttonnorth", button_speed),
        keys("Submit", "", "enter", "", "space", button_speed),
        keys("Submit", "", "gamepad buttonsouth", "", "", button_speed),
        keys("Cancel", "", "escape", "", "gamepad buttoneast", button_speed),
    };
}

NamedAxes::NamedAxes() {
    for (auto& e : standard()) define(std::move(e));
}

// Appends without looking for the name, so defining "Jump" again adds a source to it. To replace
// an axis, call remove() first.
void NamedAxes::define(AxisEntry entry) { slots_.push_back({std::move(entry)}); }

void NamedAxes::remove(std::string_view name) {
    std::erase_if(slots_, [&](const Slot& s) { return s.entry.name == name; });
}

bool NamedAxes::has(std::string_view name) const {
    for (const auto& s : slots_)
        if (s.entry.name == name) return true;
    return false;
}

// Entries at 0.4 and -0.9 give -0.9. On a tie, such as 1 and -1, the entry defined first wins,
// because the comparison is strict.
std::optional<float> NamedAxes::value(std::string_view name) const {
    std::optional<float> best;
    for (const auto& s : slots_)
        if (s.entry.name == name && (!best || std::fabs(s.value) > std::fabs(*best))) best = s.value;
    return best;
}

// Chosen separately from value(), so the two may come from different entries of one name.
std::optional<float> NamedAxes::raw(std::string_view name) const {
    std::optional<float> best;
    for (const auto& s : slots_)
        if (s.entry.name == name && (!best || std::fabs(s.raw) > std::fabs(*best))) best = s.raw;
    return best;
}

// Also drops the smoothing: a key still held climbs from 0 again at the next update.
void NamedAxes::reset() {
    for (auto& s : slots_) s.value = s.raw = 0;
}

// Gives 1 for held and 0 otherwise, including for an empty name or an absent device. The prefixes
// "mouse " and "gamepad " must be in lower case.
float NamedAxes::button(const InputSystem& input, const std::string& name) const {
    if (name.empty()) return 0;
    if (name.rfind("mouse ", 0) == 0) {
        auto b = mouse_button_from_name(name.substr(6));
        return b && input.device_present(DeviceKind::mouse) && input.mouse().is_down(*b) ? 1.0f : 0.0f;
    }
    if (name.rfind("gamepad ", 0) == 0) {
        const std::string button = name.substr(8);
        std::string lower = button;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& pad : input.gamepads()) {
            if (pad.is_down(button)) return 1;
            // A trigger counts as held from half way down, as the action set's press point.
            if (lower == "lefttrigger" && pad.left_trigger >= 0.5f) return 1;
            if (lower == "righttrigger" && pad.right_trigger >= 0.5f) return 1;
        }
        // A gamepad name ends here and is never tried as a key.
        return 0;
    }
    return input.device_present(DeviceKind::keyboard) && input.keyboard().is_down(name) ? 1.0f : 0.0f;
}

void NamedAxes::update(const InputSystem& input, float dt) {
    // Takes the pad whose axis is furthest from 0: 0.3 and -0.8 give -0.8. The dead zone is
    // applied to the whole stick before one axis is picked.
    auto stick = [&](bool left, bool x) {
        float best = 0;
        for (const auto& pad : input.gamepads()) {
            Vec2 v = stick_with_deadzone(left ? pad.left_stick : pad.right_stick);
            float a = x ? v.x : v.y;
            if (std::fabs(a) > std::fabs(best)) best = a;
        }
        return best;
    };
    bool mouse = input.device_present(DeviceKind::mouse);
    for (auto& s : slots_) {
        const AxisEntry& e = s.entry;
        float sign = e.invert ? -1.0f : 1.0f;
        switch (e.input) {
            case AxisInput::keys: {
                float pos = std::max(button(input, e.positive), button(input, e.alt_positive));
                float neg = std::max(button(input, e.negative), button(input, e.alt_negative));
                // Opposite keys held together cancel to 0, and the axis then falls back by gravity
                // as if both were released.
                float target = (pos - neg) * sign;
                s.raw = target;
                if (target != 0) {
                    // With value 0.6, target -1, sensitivity 3 and dt 0.1, the value drops to 0
                    // and then moves to -0.3. Without snap it would only come down to 0.3.
                    if (e.snap && s.value != 0 && (s.value > 0) != (target > 0)) s.value = 0;
                    s.value = move_towards(s.value, target, e.sensitivity * dt);
                } else {
                    s.value = move_towards(s.value, 0, e.gravity * dt);
                }
                break;
            }
            // Movement is already an amount per frame, so it is not multiplied by dt. The result
            // is not limited to -1..1: 40 pixels at 0.1 give 4.
            case AxisInput::mouse_x: s.value = s.raw = mouse ? input.mouse().delta.x * e.sensitivity * sign : 0; break;
            case AxisInput::mouse_y: s.value = s.raw = mouse ? input.mouse().delta.y * e.sensitivity * sign : 0; break;
            case AxisInput::mouse_scroll:
                s.value = s.raw = mouse ? input.mouse().scroll.y * e.sensitivity * sign : 0;
                break;
            case AxisInput::left_stick_x:
            case AxisInput::left_stick_y:
            case AxisInput::right_stick_x:
            case AxisInput::right_stick_y: {
                bool left = e.input == AxisInput::left_stick_x || e.input == AxisInput::left_stick_y;
                bool x = e.input == AxisInput::left_stick_x || e.input == AxisInput::right_stick_x;
                float v = stick(left, x);
                // Tested before sensitivity and sign, so the threshold refers to the stick itself.
                // raw leaves sensitivity out; value includes it.
                if (std::fabs(v) < e.dead) v = 0;
                s.raw = v * sign;
                s.value = v * e.sensitivity * sign;
                break;
            }
        }
    }
}

}  // namespace platform::input
