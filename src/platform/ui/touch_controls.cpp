/*
 * Turns pointer events into values for bindings: a deflection, a movement or a held state.
 * Joystick and HoldButton report changes, while TouchPad also repeats equal movements and drops
 * just repeated zeros. Release and disabling both go back to the resting value, so a binding is
 * not left holding an old one. Pointer positions are in screen pixels, so the joystick and the pad
 * use the canvas scale to convert them.
 */
#include "platform/ui/touch_controls.hpp"

#include "platform/math/helpers.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/ui/canvas.hpp"

namespace platform::ui {

namespace {
// Screen pixels per canvas unit where this control sits.
float canvas_scale(const Component& c) {
    // Outside a canvas, one unit counts as one pixel.
    const Canvas* canvas = c.game_object().get_component_in_parent<Canvas>();
    return canvas ? canvas->scale() : 1.0f;
}
}  // namespace

// ---- joystick -------------------------------------------------------------------------------------

void Joystick::on_pointer_down(const PointerEvent& event) {
    // The rest position is taken at each press, so a knob moved by other code in the meantime
    // returns to its new place.
    if (handle) handle_rest_ = handle->anchored_position;
    on_drag(event);
}

void Joystick::on_drag(const PointerEvent& event) {
    float reach = radius * canvas_scale(*this);
    // Written as a negation so that a NaN reach is refused along with zero and negative ones
    // before the division.
    if (!(reach > 0)) return;
    Vec2 offset = (event.position - event.press_position) / reach;
    // With radius 120 and scale 2 the reach is 240 pixels: 60 pixels of travel give 0.25 and move
    // the knob 30 units. Beyond the reach, only the direction counts.
    if (length(offset) > 1) offset = normalized(offset);
    if (handle) handle->anchored_position = handle_rest_ + offset * radius;
    set(offset);
}

void Joystick::on_pointer_up(const PointerEvent&) {
    if (handle) handle->anchored_position = handle_rest_;
    set({});
}

void Joystick::on_disable() { set({}); }

void Joystick::set(Vec2 value) {
    if (value == value_) return;
    // Stored before the call, so a binding that reads value() gets the new deflection.
    value_ = value;
    invoke_all(on_value_changed, *this, Value(value));
}

// ---- look pad -------------------------------------------------------------------------------------

void TouchPad::on_drag(const PointerEvent& event) {
    moved_this_frame_ = true;
    send(event.delta / canvas_scale(*this) * sensitivity);
}

void TouchPad::on_pointer_up(const PointerEvent&) { send({}); }

// A finger held still moves nothing: the value falls back to zero in the frame after the last move.
void TouchPad::update() {
    // A drag sets the flag, and the update after it clears the flag without sending. If no drag
    // comes before the following update, that one sends zero.
    if (!moved_this_frame_) send({});
    moved_this_frame_ = false;
}

void TouchPad::on_disable() { send({}); }

void TouchPad::send(Vec2 value) {
    // Two equal movements in a row are both real travel and must both be sent; only a repeated
    // zero is dropped.
    if (value == sent_ && is_zero(value)) return;
    sent_ = value;
    invoke_all(on_value_changed, *this, Value(value));
}

// ---- hold button ----------------------------------------------------------------------------------

void HoldButton::on_pointer_down(const PointerEvent&) {
    if (interactable) set(true);
}

void HoldButton::on_pointer_up(const PointerEvent&) { set(false); }

void HoldButton::on_disable() { set(false); }

void HoldButton::set(bool held) {
    // An override of held_changed() cannot reach the private held_, so the state is stored here
    // once it reports success. After a false, the old state stays and the next event tries again.
    if (held != held_ && held_changed(held)) held_ = held;
}

bool HoldButton::held_changed(bool held) {
    held_ = held;  // the bindings already see the new state
    invoke_all(on_state_changed, *this, Value(held));
    return true;
}

}  // namespace platform::ui

using platform::ui::HoldButton;
using platform::ui::Joystick;
using platform::ui::TouchPad;

AXESTORM_REGISTER_TYPE_NAMED(Joystick, "Joystick") {
    platform::ui::register_method_binding();
    type.field("radius", &Joystick::radius).field("handle", &Joystick::handle).field("on_value_changed", &Joystick::on_value_changed);
}

AXESTORM_REGISTER_TYPE_NAMED(TouchPad, "TouchPad") {
    platform::ui::register_method_binding();
    type.field("sensitivity", &TouchPad::sensitivity).field("on_value_changed", &TouchPad::on_value_changed);
}

AXESTORM_REGISTER_TYPE_NAMED(HoldButton, "HoldButton") {
    platform::ui::register_method_binding();
    type.field("interactable", &HoldButton::interactable).field("on_state_changed", &HoldButton::on_state_changed);
}
