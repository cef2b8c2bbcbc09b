/*
 * Keeps a number inside a range and turns it into anchor positions for a fill and a handle.
 * Setters, loaders and pointer input end in set(), which constrains the value, stores it, redraws
 * and, if asked, calls the bindings. Pointer input takes the opposite path first: a screen
 * position becomes a fraction of the track, and the fraction becomes a value. The limits and the
 * rounding flag feed constrained(), so loading has to put them in place before the value.
 */
#include "platform/ui/slider.hpp"

#include <cmath>
#include <type_traits>

#include "platform/math/helpers.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflect.hpp"

namespace platform::ui {

namespace {
bool reversed(SliderDirection d) {
    return d == SliderDirection::right_to_left || d == SliderDirection::top_to_bottom;
}
// 0 stands for x and 1 for y, the numbering along() expects.
int axis(SliderDirection d) {
    return d == SliderDirection::left_to_right || d == SliderDirection::right_to_left ? 0 : 1;
}
// Returns a reference, so the same call reads a coordinate or assigns an anchor.
float& along(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

float Slider::normalized_value() const { return inverse_lerp(min_value_, max_value_, value_); }

void Slider::set_value(float value) { set(value, true); }
void Slider::set_value_without_notify(float value) { set(value, false); }
// The fraction is clamped before the lerp: in a range of 10 to 20, 0.25 gives 12.5 and 1.7 gives
// 20.
void Slider::set_normalized_value(float fraction) {
    set(lerp_unclamped(min_value_, max_value_, clamp01(fraction)), true);
}

void Slider::set_min_value(float value) {
    // An infinite or NaN limit is ignored and the old one stays, since no fraction could be worked
    // out from it.
    if (!std::isfinite(value)) return;
    min_value_ = value;
    set(value_, true);
    // set() returns early when the value itself is unchanged, yet the fraction has moved with the
    // range. With value 5, going from 0..10 to 0..20 takes it from 0.5 to 0.25, so the redraw is
    // needed here.
    update_visuals();
}

void Slider::set_max_value(float value) {
    if (!std::isfinite(value)) return;
    max_value_ = value;
    set(value_, true);
    update_visuals();
}

void Slider::set_whole_numbers(bool whole) {
    whole_numbers_ = whole;
    set(value_, true);
    update_visuals();
}

// The loaders pass false to set(), so a value pushed back inside the new limit does not reach the
// bindings. They force no redraw of their own; awake() lays the visuals out.
void Slider::load_min_value(float value) {
    min_value_ = value;
    set(value_, false);
}

void Slider::load_max_value(float value) {
    max_value_ = value;
    set(value_, false);
}

void Slider::load_whole_numbers(bool whole) {
    whole_numbers_ = whole;
    set(value_, false);
}

float Slider::constrained(float value) const {
    // NaN fails both comparisons below and would pass through them unchanged, so it is replaced by
    // the minimum first.
    if (std::isnan(value)) value = min_value_;
    // Written out rather than std::clamp, which has no meaning for a minimum above the maximum.
    if (value < min_value_) value = min_value_;
    else if (value > max_value_) value = max_value_;
    // Rounds in the current floating-point mode. By default halves go to the even neighbour: 2.5
    // becomes 2 and 3.5 becomes 4.
    if (whole_numbers_) value = std::nearbyint(value);
    return value;
}

void Slider::set(float value, bool notify) {
    const float next = constrained(value);
    // Also ends the recursion when a binding sets the slider to the value it was just given.
    if (next == value_) return;
    value_ = next;
    update_visuals();
    // Runs last, so a binding that reads the slider sees the new value and anchors. It passes the
    // local copy, which stays the same even if a binding sets the slider again.
    if (notify) invoke_all(on_value_changed, *this, Value(next));
}

void Slider::awake() { update_visuals(); }

void Slider::update_visuals() {
    const int a = axis(direction);
    const float n = normalized_value();
    if (RectTransform* fill = fill_rect.get()) {
        // Both anchors start from full stretch, so nothing remains on the other axis from an
        // earlier direction.
        fill->anchor_min = {0, 0};
        fill->anchor_max = {1, 1};
        // At a fraction of 0.25, left to right spans 0 to 0.25, while right to left spans 0.75 to
        // 1.
        if (reversed(direction)) along(fill->anchor_min, a) = 1 - n;
        else along(fill->anchor_max, a) = n;
    }
    if (RectTransform* handle = handle_rect.get()) {
        handle->anchor_min = {0, 0};
        handle->anchor_max = {1, 1};
        // Equal anchors pin the handle to one point along the track; across it, the handle stays
        // stretched from 0 to 1.
        along(handle->anchor_min, a) = along(handle->anchor_max, a) = reversed(direction) ? 1 - n : n;
    }
}

void Slider::follow_pointer(const PointerEvent& event) {
    if (!interactable || !is_active_and_enabled()) return;
    // The track is the area the handle (or else the fill) moves in.
    const GameObject* track = &game_object();
    // The parent is used because the anchors written in update_visuals() are fractions of the
    // parent's rectangle. Without a usable handle or fill, the slider's own rectangle serves as
    // the track.
    if (RectTransform* handle = handle_rect.get(); handle && handle->game_object().parent())
        track = handle->game_object().parent();
    else if (RectTransform* fill = fill_rect.get(); fill && fill->game_object().parent())
        track = fill->game_object().parent();
    const RectPlacement placement = placement_of(*track);
    Vec2 local = placement.to_local(event.position);
    Vec2 lo = placement.rect.min, hi = placement.rect.max;
    const int a = axis(direction);
    // On a track running from -100 to 100, a pointer at 50 gives 0.75, or 0.25 once reversed.
    float fraction = inverse_lerp(along(lo, a), along(hi, a), along(local, a));
    if (reversed(direction)) fraction = 1 - fraction;
    // Clamps the fraction, so a drag past either end holds the value at that end, and notifies as
    // a change made by code does.
    set_normalized_value(fraction);
}

// A press alone moves the value to the pointer, without waiting for a drag.
void Slider::on_pointer_down(const PointerEvent& event) { follow_pointer(event); }
void Slider::on_drag(const PointerEvent& event) { follow_pointer(event); }

namespace {
// The initialiser runs the registration during static initialisation; the bool exists just to give
// it a place to run.
const bool directions = [] {
    register_enum<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::left_to_right},
                                                       {"RightToLeft", SliderDirection::right_to_left},
                                                       {"BottomToTop", SliderDirection::bottom_to_top},
                                                       {"TopToBottom", SliderDirection::top_to_bottom}});
    return true;
}();

// A field written through one of the slider's quiet setters.
template <class F>
FieldInfo slider_property(std::string name, F (Slider::*get)() const, void (Slider::*set)(F)) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldCodec<F>::kind();
    // The void pointer is taken to be a Component*. Slider has a second base, so the cast goes
    // through Component first to let the compiler adjust the address; const is carried over from
    // the owner.
    auto self = [](auto* owner) {
        using C = std::conditional_t<std::is_const_v<std::remove_pointer_t<decltype(owner)>>, const Component, Component>;
        using S = std::conditional_t<std::is_const_v<C>, const Slider, Slider>;
        return static_cast<S*>(static_cast<C*>(owner));
    };
    f.get = [get, self](const void* owner) { return FieldCodec<F>::to_value((self(owner)->*get)()); };
    f.set = [set, self](void* owner, const Value& v) {
        F value{};
        FieldCodec<F>::from_value(value, v);
        (self(owner)->*set)(value);
    };
    f.check = [](const Value& v) { FieldCodec<F>::check(v); };
    return f;
}
}  // namespace

// Defined here so that any code using the type links this file, and its registration with it.
Slider::~Slider() = default;

}  // namespace platform::ui

using platform::ui::Slider;
// The order matters with the default range of 0 to 1: a value of 5 written before its maximum of
// 10 would be cut to 1.
AXESTORM_REGISTER_TYPE_NAMED(Slider, "Slider") {
    using namespace platform::ui;
    register_method_binding();
    // The range and rounding come before the value, so a copied slider keeps its value.
    type.field("interactable", &Slider::interactable)
        .field("direction", &Slider::direction)
        .field("fill_rect", &Slider::fill_rect)
        .field("handle_rect", &Slider::handle_rect)
        .add_field(slider_property("min_value", &Slider::min_value, &Slider::load_min_value))
        .add_field(slider_property("max_value", &Slider::max_value, &Slider::load_max_value))
        .add_field(slider_property("whole_numbers", &Slider::whole_numbers, &Slider::load_whole_numbers))
        .add_field(slider_property("value", &Slider::value, &Slider::load_value))
        .field("on_value_changed", &Slider::on_value_changed)
        .method("SetValue", &Slider::set_value)
        .method("SetValueWithoutNotify", &Slider::set_value_without_notify);
}
