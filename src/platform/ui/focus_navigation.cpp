// Sections: finding the way · input · the frame · registration.
#include "platform/ui/focus_navigation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input/input_system.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"
#include "platform/ui/clickable.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/ui_system.hpp"

namespace platform::ui {

using Direction = FocusNavigation::Direction;

// Defined here so that any code using the type links this file, and its registration with it.
FocusNavigation::~FocusNavigation() = default;

// ---- finding the way ----------------------------------------------------------------------------

namespace {

Rect rect_of(const Component& c) { return placement_of(c.game_object()).screen_rect(); }

// How a rectangle lies that way from `from`: `gap` from `from`'s edge on that side to the
// other's near edge (negative where they overlap along the direction), `along` between their
// centres along the direction, `across` the gap between their spans across it (0 where they
// overlap), `offset` between their centres across it; `extent` is the smaller of their sizes
// along the direction.
struct Offset {
    float gap = 0, along = 0, across = 0, offset = 0, extent = 0;
};
Offset offset(const Rect& from, const Rect& to, Direction direction) {
    auto span_gap = [](float lo, float hi, float other_lo, float other_hi) {
        return other_hi < lo ? lo - other_hi : other_lo > hi ? other_lo - hi : 0.0f;
    };
    const Vec2 a = from.center(), b = to.center();
    const float across_x = span_gap(from.min.x, from.max.x, to.min.x, to.max.x);
    const float across_y = span_gap(from.min.y, from.max.y, to.min.y, to.max.y);
    const float height = std::min(from.height(), to.height()), width = std::min(from.width(), to.width());
    switch (direction) {
        case Direction::up: return {to.min.y - from.max.y, b.y - a.y, across_x, std::abs(b.x - a.x), height};
        case Direction::down: return {from.min.y - to.max.y, a.y - b.y, across_x, std::abs(b.x - a.x), height};
        case Direction::left: return {from.min.x - to.max.x, a.x - b.x, across_y, std::abs(b.y - a.y), width};
        case Direction::right: return {to.min.x - from.max.x, b.x - a.x, across_y, std::abs(b.y - a.y), width};
    }
    return {};
}

// A slider moves with the directions along its track; +1 raises its value, -1 lowers it.
int slider_step_sign(const Slider& slider, Direction d) {
    switch (slider.direction) {
        case SliderDirection::left_to_right: return d == Direction::right ? 1 : d == Direction::left ? -1 : 0;
        case SliderDirection::right_to_left: return d == Direction::left ? 1 : d == Direction::right ? -1 : 0;
        case SliderDirection::bottom_to_top: return d == Direction::up ? 1 : d == Direction::down ? -1 : 0;
        case SliderDirection::top_to_bottom: return d == Direction::down ? 1 : d == Direction::up ? -1 : 0;
    }
    return 0;
}

void step_slider(Slider& slider, int sign) {
    float step = (slider.max_value() - slider.min_value()) / 10;
    if (slider.whole_numbers()) step = std::max(1.0f, std::round(step));
    slider.set_value(slider.value() + float(sign) * step);
}

}  // namespace

Component* nearest_in_direction(const Component& from, Direction direction, const std::vector<Component*>& candidates) {
    const Rect origin = rect_of(from);
    Component* best = nullptr;
    float best_score = std::numeric_limits<float>::infinity();
    for (Component* c : candidates) {
        if (c == &from) continue;
        const Offset o = offset(origin, rect_of(*c), direction);
        // Past the focused element on that side; a slight overlap of uneven rows still counts.
        if (o.along <= 0 || o.gap < -0.1f * o.extent - 1) continue;
        // Centre to centre along the direction, so that a wide neighbour is no nearer; of two
        // equally good ones, the one nearer in line.
        const float score = o.along + 3 * o.across + 0.01f * o.offset;
        if (score < best_score) {
            best_score = score;
            best = c;
        }
    }
    return best;
}

// ---- input --------------------------------------------------------------------------------------

namespace {

struct DirectionKeys {
    Direction direction;
    const char* arrow;
    const char* letter;
    const char* dpad;
};
constexpr DirectionKeys direction_keys[] = {
    {Direction::up, "Up", "W", "dpad/up"},
    {Direction::down, "Down", "S", "dpad/down"},
    {Direction::left, "Left", "A", "dpad/left"},
    {Direction::right, "Right", "D", "dpad/right"},
};

// Real controllers only: the on-screen pad of touch controls stands in for a finger.
bool real_pad(const input::GamepadState& pad) { return pad.id != input::InputSystem::on_screen_gamepad; }

}  // namespace

std::optional<Direction> FocusNavigation::pressed_direction(const input::InputSystem& input) const {
    for (const auto& k : direction_keys) {
        if (input.get_key_down(k.arrow) || (wasd && input.get_key_down(k.letter))) return k.direction;
        for (const auto& pad : input.gamepads())
            if (real_pad(pad) && pad.went_down(k.dpad)) return k.direction;
    }
    return std::nullopt;
}

std::optional<Direction> FocusNavigation::held_direction(const input::InputSystem& input) const {
    for (const auto& k : direction_keys) {
        if (input.get_key(k.arrow) || (wasd && input.get_key(k.letter))) return k.direction;
        for (const auto& pad : input.gamepads())
            if (real_pad(pad) && pad.is_down(k.dpad)) return k.direction;
    }
    for (const auto& pad : input.gamepads()) {
        const Vec2 v = pad.left_stick;
        if (!real_pad(pad) || !std::isfinite(v.x) || !std::isfinite(v.y) || length(v) < stick_dead_zone) continue;
        if (std::abs(v.y) >= std::abs(v.x)) return v.y > 0 ? Direction::up : Direction::down;
        return v.x > 0 ? Direction::right : Direction::left;
    }
    return std::nullopt;
}

std::optional<Direction> FocusNavigation::direction_now(const input::InputSystem& input) {
    const double now = engine().time().real_time();
    if (auto pressed = pressed_direction(input)) {
        held_ = pressed;
        next_repeat_ = now + repeat_delay;
        return pressed;
    }
    const auto held = held_direction(input);
    if (!held) {
        held_.reset();
        return std::nullopt;
    }
    if (held != held_) {  // a stick leaning a new way, or a key let go of while another is held
        held_ = held;
        next_repeat_ = now + repeat_delay;
        return held;
    }
    // A little slack, so that a repeat due at a frame's time is not put off by rounding.
    if (now + 1e-6 < next_repeat_) return std::nullopt;
    next_repeat_ = std::max(next_repeat_ + repeat_interval, now);
    return held;
}

bool FocusNavigation::highlight(const input::InputSystem& input) const {
    switch (input.input_mode()) {
        case input::InputMode::gamepad: return true;
        case input::InputMode::keyboard_mouse: {
            // Framed for the keys; not while the mouse points (or before any input, for keys).
            const auto last = input.last_device();
            return !last || (*last != input::DeviceKind::mouse && *last != input::DeviceKind::pen);
        }
        case input::InputMode::touch: return false;
    }
    return false;
}

// ---- the frame ----------------------------------------------------------------------------------

// Names, numbers and other navigators are checked once; a fault is reported and set right.
void FocusNavigation::start() {
    const std::string where = game_object().path();
    for (const auto& key : confirm_keys) {
        if (input::is_known_key(key)) known_keys_.push_back(key);
        else log::error("FocusNavigation on '{}': unknown confirm key '{}' is left out", where, key);
    }
    for (const auto& button : confirm_gamepad_buttons) {
        if (!input::gamepad_button_name(button).empty()) known_buttons_.push_back(button);
        else log::error("FocusNavigation on '{}': unknown confirm gamepad button '{}' is left out", where, button);
    }
    if (!std::isfinite(stick_dead_zone) || stick_dead_zone < 0.05f || stick_dead_zone > 0.95f) {
        log::error("FocusNavigation on '{}': stick_dead_zone {} is outside 0.05 … 0.95; 0.5 is used", where, stick_dead_zone);
        stick_dead_zone = 0.5f;
    }
    if (!std::isfinite(repeat_delay) || repeat_delay <= 0) {
        log::error("FocusNavigation on '{}': repeat_delay {} is not a positive time; 0.4 is used", where, repeat_delay);
        repeat_delay = 0.4f;
    }
    if (!std::isfinite(repeat_interval) || repeat_interval <= 0) {
        log::error("FocusNavigation on '{}': repeat_interval {} is not a positive time; 0.15 is used", where, repeat_interval);
        repeat_interval = 0.15f;
    }
    started_ = true;
    for (FocusNavigation* other : engine().find_objects_of_type<FocusNavigation>())
        if (other != this && other->started_ && !other->resting_ && other->is_active_and_enabled()) {
            log::warning("FocusNavigation on '{}' rests: the one on '{}' moves this scene's focus", where,
                         other->game_object().path());
            resting_ = true;
            return;
        }
}

void FocusNavigation::on_disable() {
    if (auto* ui = engine().find_system<UiSystem>()) rest(*ui);
}

void FocusNavigation::rest(UiSystem& ui) {
    ui.set_focus(nullptr);
    ui.set_focus_highlighted(false);
    held_.reset();
}

bool FocusNavigation::in_panels(const GameObject& object) const {
    for (const GameObject* o = &object; o; o = o->parent())
        if (std::any_of(panels.begin(), panels.end(), [o](const Ref<GameObject>& p) { return p.get() == o; })) return true;
    return false;
}

std::vector<Component*> FocusNavigation::elements(const UiSystem& ui) const {
    // An ad over a panel sits on a canvas of its own: the panel keeps the focus below it.
    if (panels.empty()) return ui.navigable_elements();
    return ui.navigable_elements([this](const Component& c) { return in_panels(c.game_object()); });
}

void FocusNavigation::act(Component& focus, Direction direction, const std::vector<Component*>& candidates, UiSystem& ui) {
    if (auto* slider = dynamic_cast<Slider*>(&focus)) {
        if (const int sign = slider_step_sign(*slider, direction)) {
            step_slider(*slider, sign);
            return;
        }
    }
    if (Component* next = nearest_in_direction(focus, direction, candidates)) ui.set_focus(next);
}

void FocusNavigation::confirm(const input::InputSystem& input, UiSystem& ui) {
    Component* focus = ui.focused();
    auto* clickable = dynamic_cast<Clickable*>(focus);
    if (!clickable || !clickable->can_click()) return;
    // Every confirm press is claimed; one a shortcut spent already clicks nothing here.
    bool fresh = false;
    for (const auto& key : known_keys_)
        if (input.get_key_down(key)) fresh = ui.claim_key(key) || fresh;
    for (const auto& pad : input.gamepads())
        for (const auto& button : known_buttons_)
            if (real_pad(pad) && pad.went_down(button)) fresh = ui.claim_gamepad_button(pad.id, button) || fresh;
    if (fresh) engine().guarded(focus, "click", [clickable] { clickable->click(); });
}

void FocusNavigation::late_update() {
    if (resting_) return;
    const auto& input = input::InputSystem::of(engine());
    UiSystem& ui = UiSystem::of(engine());
    if (input.cursor_locked()) return rest(ui);

    // The focus stays where it is while it can be clicked; otherwise the first element takes it.
    auto refocus = [&](const std::vector<Component*>& found) {
        if (found.empty()) return rest(ui);
        if (std::find(found.begin(), found.end(), ui.focused()) == found.end()) ui.set_focus(found.front());
    };
    const std::vector<Component*> found = elements(ui);
    refocus(found);
    if (found.empty()) return;

    if (const auto direction = direction_now(input)) act(*ui.focused(), *direction, found, ui);
    confirm(input, ui);
    // A click may have switched panels: the highlight never lingers on a hidden button.
    refocus(elements(ui));
    ui.set_focus_highlighted(highlight(input));
}

}  // namespace platform::ui

// ---- registration -------------------------------------------------------------------------------

using platform::ui::FocusNavigation;
AXESTORM_REGISTER_TYPE_NAMED(FocusNavigation, "FocusNavigation") {
    type.field("confirm_keys", &FocusNavigation::confirm_keys)
        .field("confirm_gamepad_buttons", &FocusNavigation::confirm_gamepad_buttons)
        .field("wasd", &FocusNavigation::wasd)
        .field("panels", &FocusNavigation::panels)
        .field("stick_dead_zone", &FocusNavigation::stick_dead_zone)
        .field("repeat_delay", &FocusNavigation::repeat_delay)
        .field("repeat_interval", &FocusNavigation::repeat_interval);
}
