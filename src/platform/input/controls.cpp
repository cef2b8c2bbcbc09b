/*
 * Reads the current value of the controls that a path such as "<Gamepad>/leftStick/x" names.
 * read_controls splits the path, works out which present and allowed devices it may address, and
 * hands the lower-case control part to one reader per kind of device, which appends to the
 * caller's list. A "*" path is tried on every such device, so one path can give several readings.
 * A control that a reader does not recognise normally adds nothing and raises no error.
 * path_device and path_may_use judge by the path's text alone.
 */
#include "platform/services/text.hpp"
#include "platform/input/controls.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/input/input_system.hpp"

namespace platform::input {

namespace {
struct Parsed {
    std::string device;   // "" for "*"
    std::string control;  // lower case, after the first "/"
};

// Splits at the first "/" only: "<Gamepad>/leftStick/x" gives device "<Gamepad>" and control
// "leftstick/x". Without a slash the control stays empty. An empty path leaves the device empty
// too, just as "*" does.
Parsed parse(std::string_view path) {
    Parsed p;
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    if (slash != std::string_view::npos) p.control = lower_case(path.substr(slash + 1));
    if (head != "*") p.device = std::string(head);
    return p;
}

InputValue button(bool down) { return InputValue::button(down ? 1.0f : 0.0f); }

void add(std::vector<ControlReading>& out, InputValue v, InputDevice device, std::string control) {
    out.push_back({v, v.magnitude(), device, std::move(control)});
}

// A null list means no restriction, while an empty list allows no device.
bool allowed_device(const std::vector<InputDevice>* allowed, InputDevice device) {
    if (!allowed) return true;
    return std::find(allowed->begin(), allowed->end(), device) != allowed->end();
}

// Stick or d-pad sub-controls: "" (the vector), "up", "down", "left", "right", "x", "y".
std::optional<InputValue> vector_part(Vec2 v, std::string_view part) {
    if (part.empty()) return InputValue::vector2(v);
    // Each direction gives its own half of the axis: with y = -0.4, "up" reads 0 and "down" reads
    // 0.4.
    if (part == "up") return InputValue::axis(std::max(0.0f, v.y));
    if (part == "down") return InputValue::axis(std::max(0.0f, -v.y));
    if (part == "left") return InputValue::axis(std::max(0.0f, -v.x));
    if (part == "right") return InputValue::axis(std::max(0.0f, v.x));
    if (part == "x") return InputValue::axis(v.x);
    if (part == "y") return InputValue::axis(v.y);
    return std::nullopt;
}

void read_keyboard(const InputSystem& input, const std::string& control, bool named_device,
                   std::vector<ControlReading>& out) {
    const Keyboard& kb = input.keyboard();
    InputDevice dev{DeviceKind::keyboard, 0};
    std::string key;
    // The two usages handled here map to fixed keys. Any other "{...}" leaves the key empty and
    // gives no reading.
    if (control == "{submit}") key = "enter";
    else if (control == "{cancel}") key = "escape";
    else if (control == "anykey") {
        add(out, button(kb.any_down()), dev, "<Keyboard>/anyKey");
        return;
    } else if (!control.empty() && control[0] != '{') key = normalise_key(control);
    // Through "*", only real key names read the keyboard.
    if (key.empty() || (!named_device && !is_known_key(key))) return;
    // When the path names the keyboard, a key name that is not known still adds a reading, with
    // whatever is_down() reports for it.
    add(out, button(kb.is_down(key)), dev, "<Keyboard>/" + key);
}

void read_mouse(const InputSystem& input, const std::string& control, std::vector<ControlReading>& out) {
    const MouseState& m = input.mouse();
    InputDevice dev{DeviceKind::mouse, 0};
    std::string name = "<Mouse>/" + control;
    // True means that the path belongs to this vector and the search is over, even if the part
    // after the slash is unknown and nothing was added. "delta/x" leaves "x" for vector_part.
    auto vec = [&](const char* base, Vec2 v) {
        std::string_view c = control;
        if (c.rfind(base, 0) != 0) return false;
        c.remove_prefix(std::string_view(base).size());
        // Keeps a longer name that merely begins with the base, such as "positions", from being
        // taken for it.
        if (!c.empty() && c[0] != '/') return false;
        if (!c.empty()) c.remove_prefix(1);
        if (auto value = vector_part(v, c)) add(out, *value, dev, name);
        return true;
    };
    if (vec("position", m.position) || vec("delta", m.delta) || vec("scroll", m.scroll)) return;
    // The reading carries the name of the actual control, not the usage through which it was
    // found.
    if (control == "{point}") return (void)add(out, InputValue::vector2(m.position), dev, "<Mouse>/position");
    if (control == "{scrollwheel}") return (void)add(out, InputValue::vector2(m.scroll), dev, "<Mouse>/scroll");
    std::optional<MouseButton> b;
    if (control == "leftbutton" || control == "press" || control == "{primaryaction}") b = MouseButton::left;
    else if (control == "rightbutton" || control == "{secondaryaction}") b = MouseButton::right;
    else if (control == "middlebutton") b = MouseButton::middle;
    else if (control == "forwardbutton") b = MouseButton::forward;
    else if (control == "backbutton") b = MouseButton::back;
    if (b) add(out, button(m.is_down(*b)), dev, name);
}

void read_touch(const InputSystem& input, const std::string& control, std::vector<ControlReading>& out) {
    const auto& touches = input.touches();
    InputDevice dev{DeviceKind::touchscreen, 0};
    std::string_view c = control;
    // Stays in force when the path names no finger, so "<Touchscreen>/position" reads the first
    // touch. "touch1/position" is split into finger "touch1" and control "position".
    std::string finger = "primarytouch";
    if (c == "{point}") c = "position";
    else if (c == "{primaryaction}") c = "press";
    auto slash = c.find('/');
    if (slash != std::string_view::npos) {
        finger = std::string(c.substr(0, slash));
        c.remove_prefix(slash + 1);
    }
    auto value_of = [&](const Touch& t) -> std::optional<InputValue> {
        if (c == "position") return InputValue::vector2(t.position);
        if (c == "startposition") return InputValue::vector2(t.start_position);
        if (c == "delta") return InputValue::vector2(t.delta_position);
        if (c == "press") return button(t.active());
        return std::nullopt;
    };
    // `slot` is the touch's index in the current list, and the reading's name is built from it.
    auto emit = [&](const Touch& t, std::size_t slot) {
        if (auto v = value_of(t)) add(out, *v, dev, "<Touchscreen>/touch" + std::to_string(slot) + "/" + std::string(c));
    };
    if (finger == "touch*") {
        for (std::size_t i = 0; i < touches.size(); ++i) emit(touches[i], i);
    } else if (finger == "primarytouch") {
        // With no touch, "press" still adds a released reading, so the button reads 0 instead of
        // having no reading at all. Positions and delta have nothing to report and add none.
        if (!touches.empty()) emit(touches.front(), 0);
        else if (c == "press") add(out, button(false), dev, "<Touchscreen>/primaryTouch/press");
    } else if (finger.rfind("touch", 0) == 0 && finger.size() > 5 &&
               std::all_of(finger.begin() + 5, finger.end(), [](unsigned char ch) { return std::isdigit(ch); })) {
        std::size_t slot = std::stoul(finger.substr(5));
        // A slot beyond the current touches adds nothing, not even for "press".
        if (slot < touches.size()) emit(touches[slot], slot);
    }
}

// Readings from two pads have the same name; the pad's id in `dev` tells them apart.
void read_gamepad(const GamepadState& pad, const std::string& control, std::vector<ControlReading>& out) {
    InputDevice dev{DeviceKind::gamepad, pad.id};
    std::string name = "<Gamepad>/" + control;
    auto vec = [&](const char* base, Vec2 v) {
        std::string_view c = control;
        if (c.rfind(base, 0) != 0) return false;
        c.remove_prefix(std::string_view(base).size());
        if (!c.empty() && c[0] != '/') return false;
        if (!c.empty()) c.remove_prefix(1);
        // Returning false lets "leftstick/press" pass the other vectors and reach the button
        // lookup at the end.
        if (c == "press") return false;  // stick presses are buttons
        if (auto value = vector_part(v, c)) {
            // d-pad directions are buttons; stick directions are analogue.
            if (std::string_view(base) == "dpad" && !c.empty() && c != "x" && c != "y")
                value = InputValue::button(value->as_float());
            add(out, *value, dev, name);
        }
        return true;
    };
    if (vec("leftstick", stick_with_deadzone(pad.left_stick)) || vec("rightstick", stick_with_deadzone(pad.right_stick)) ||
        vec("dpad", pad.dpad()))
        return;
    // Stored as a button value but with the trigger's analogue amount, so a half pull reads 0.5,
    // not 0 or 1.
    if (control == "lefttrigger") return (void)add(out, InputValue::button(pad.left_trigger), dev, name);
    if (control == "righttrigger") return (void)add(out, InputValue::button(pad.right_trigger), dev, name);
    std::string b;
    if (control == "{submit}") b = "buttonsouth";
    else if (control == "{cancel}") b = "buttoneast";
    else b = gamepad_button_name(control);
    // An empty name means that the control is no gamepad button. A known button adds a reading
    // even when it is up, with value 0.
    if (!b.empty()) add(out, button(pad.held.count(b) > 0), dev, "<Gamepad>/" + b);
}
}  // namespace

// Empty both for "*" and for a device that is not known; path_may_use tells the two apart.
std::optional<DeviceKind> path_device(std::string_view path) {
    Parsed p = parse(path);
    if (p.device.empty()) return std::nullopt;
    return device_kind_from_layout(p.device);
}

// "*" may use any kind. An unknown device gives an empty optional, which equals no kind, so the
// answer is false.
bool path_may_use(std::string_view path, DeviceKind kind) {
    Parsed p = parse(path);
    if (p.device.empty()) return true;
    return device_kind_from_layout(p.device) == kind;
}

// Appends to `out` without clearing it, so a caller can gather several paths in one list.
void read_controls(const InputSystem& input, std::string_view path, const std::vector<InputDevice>* allowed,
                   std::vector<ControlReading>& out) {
    Parsed p = parse(path);
    std::optional<DeviceKind> only;
    if (!p.device.empty()) {
        only = device_kind_from_layout(p.device);
        // Without this return `only` would stay empty, and a path with an unknown device would be
        // read as "*".
        if (!only) return;
    }
    // The default id 0 is the one that the keyboard, mouse and touch readers put in their
    // readings, so `allowed` is compared with the same device.
    auto wants = [&](DeviceKind kind, int id = 0) {
        return (!only || *only == kind) && input.device_present(kind) && allowed_device(allowed, {kind, id});
    };
    if (wants(DeviceKind::keyboard)) read_keyboard(input, p.control, only.has_value(), out);
    if (wants(DeviceKind::mouse)) read_mouse(input, p.control, out);
    if (wants(DeviceKind::touchscreen)) read_touch(input, p.control, out);
    // Gamepads do not go through wants(), because each pad has its own id and is checked against
    // `allowed` separately.
    if (!only || *only == DeviceKind::gamepad)
        for (const auto& pad : input.gamepads())
            if (allowed_device(allowed, {DeviceKind::gamepad, pad.id})) read_gamepad(pad, p.control, out);
}

}  // namespace platform::input
