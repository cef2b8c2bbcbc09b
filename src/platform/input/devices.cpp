/*
 * Translates between the names used in control paths and the enums or canonical strings that
 * device state uses, and shapes raw stick input. Lookups lower-case the query first, and an
 * unknown name gives an empty result rather than an error. Gamepad queries pass through
 * gamepad_button_name, so callers may use aliases while the sets in GamepadState hold canonical
 * names.
 */
#include "platform/services/text.hpp"
#include "platform/input/devices.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace platform::input {

namespace {
constexpr std::pair<DeviceKind, std::string_view> layouts[] = {
    {DeviceKind::keyboard, "Keyboard"}, {DeviceKind::mouse, "Mouse"},     {DeviceKind::touchscreen, "Touchscreen"},
    {DeviceKind::gamepad, "Gamepad"},   {DeviceKind::joystick, "Joystick"}, {DeviceKind::pen, "Pen"},
    {DeviceKind::xr_controller, "XRController"},
};

constexpr std::string_view gamepad_buttons[] = {
    "buttonsouth", "buttoneast",      "buttonwest",      "buttonnorth", "leftshoulder", "rightshoulder",
    "leftstickpress", "rightstickpress", "start",       "select",      "dpad/up",      "dpad/down",
    "dpad/left",   "dpad/right",
};
// Both columns must be lower case: the query is lower-cased before the lookup, and the right-hand
// name is returned as it stands, so "Cross" gives "buttonsouth".
constexpr std::pair<std::string_view, std::string_view> gamepad_aliases[] = {
    {"a", "buttonsouth"},     {"cross", "buttonsouth"}, {"b", "buttoneast"},       {"circle", "buttoneast"},
    {"x", "buttonwest"},      {"square", "buttonwest"}, {"y", "buttonnorth"},      {"triangle", "buttonnorth"},
    {"dpadup", "dpad/up"},    {"dpaddown", "dpad/down"}, {"dpadleft", "dpad/left"}, {"dpadright", "dpad/right"},
    {"back", "select"},       {"leftstick/press", "leftstickpress"}, {"rightstick/press", "rightstickpress"},
};
}  // namespace

std::string_view layout_name(DeviceKind kind) {
    for (auto& [k, name] : layouts)
        if (k == kind) return name;
    return "";
}

std::optional<DeviceKind> device_kind_from_layout(std::string_view layout) {
    if (layout.size() >= 2 && layout.front() == '<' && layout.back() == '>') layout = layout.substr(1, layout.size() - 2);
    std::string wanted = lower_case(layout);
    for (auto& [kind, name] : layouts)
        if (lower_case(name) == wanted) return kind;
    return std::nullopt;
}

std::optional<MouseButton> mouse_button_from_name(std::string_view name) {
    // The order must follow MouseButton, because the index of the match is cast to the enum:
    // "middle" at index 2 becomes MouseButton::middle.
    static constexpr std::string_view names[] = {"left", "right", "middle", "forward", "back"};
    std::string wanted = lower_case(name);
    for (int i = 0; i < mouse_button_count; ++i)
        if (names[i] == wanted) return MouseButton(i);
    return std::nullopt;
}

std::string_view touch_phase_name(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::began: return "began";
        case TouchPhase::moved: return "moved";
        case TouchPhase::stationary: return "stationary";
        case TouchPhase::ended: return "ended";
        case TouchPhase::canceled: return "canceled";
    }
    return "";
}

std::string gamepad_button_name(std::string_view name) {
    std::string key = lower_case(name);
    for (auto& [alias, canonical] : gamepad_aliases)
        if (alias == key) return std::string(canonical);
    for (auto button : gamepad_buttons)
        if (button == key) return key;
    return {};
}

Vec2 stick_with_deadzone(Vec2 raw, float min, float max) {
    float len = length(raw);
    // The negated test also sends a NaN length to zero, and with min at 0 it keeps a zero length
    // out of the division below. With the default limits a length of 0.525 scales to (0.525 -
    // 0.125) / 0.8 = 0.5 in the same direction.
    if (!(len > min)) return {};
    float scaled = std::min(1.0f, (len - min) / (max - min));
    return raw * (scaled / len);
}

bool GamepadState::is_down(std::string_view button) const { return held.count(gamepad_button_name(button)) > 0; }
bool GamepadState::went_down(std::string_view button) const { return pressed.count(gamepad_button_name(button)) > 0; }

Vec2 GamepadState::dpad() const {
    // Looks the names up as written, so they must be canonical. Opposite directions held together
    // cancel to 0; up with right gives (1, 1), which is not normalized.
    auto on = [&](const char* b) { return held.count(b) ? 1.0f : 0.0f; };
    return {on("dpad/right") - on("dpad/left"), on("dpad/up") - on("dpad/down")};
}

}  // namespace platform::input
