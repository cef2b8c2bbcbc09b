/*
 * Turns pointer events on the stick into an output vector and a handle position. A press takes the
 * same path as a drag, which measures the finger in the container's own space, stores the output
 * and moves the handle; a release sets both back to zero. After start, the handle object is
 * switched on by a press and off by a release.
 */
#include "game/player/UIVirtualJoystick.hpp"

#include <cmath>

#include "platform/math/helpers.hpp"
#include "platform/runtime/reflect.hpp"

using platform::Vec2;

void UIVirtualJoystick::start() {
    if (_joystickHandleRectTransform) _joystickHandleRectTransform->anchored_position = {0, 0};
    _joystickHandleObject->set_active(false);
}

void UIVirtualJoystick::on_pointer_down(const platform::ui::PointerEvent& event) {
    // The position is taken first, so the handle is already in place when it appears, not at the
    // centre where start or the last release left it.
    on_drag(event);
    _joystickHandleObject->set_active(true);
}

void UIVirtualJoystick::on_drag(const platform::ui::PointerEvent& event) {
    const platform::ui::RectTransform& container = *_joystickContainerRectTransform;
    const Vec2 local = container.screen_to_local(event.position);
    const platform::ui::Rect rect = container.rect();
    // A collapsed container has no inside: the finger counts as resting on the pivot rather than
    // sending an infinite deflection to the character.
    const float x = rect.width() != 0.0f ? local.x / rect.width() * touch_scale : 0.0f;
    const float y = rect.height() != 0.0f ? local.y / rect.height() * touch_scale : 0.0f;
    _touchPosition = {std::isfinite(x) ? x : 0.0f, std::isfinite(y) ? y : 0.0f};

    const float squared = platform::length_squared(_touchPosition);
    // In a container 200 wide, a finger 100 right of the pivot gives 100 / 200 * 5.5 = 2.75. That
    // is longer than 1, so the handle's vector shrinks to (1, 0) and the handle sits 50 from its
    // anchor at the default range, while the output stays 2.75. A finger on the pivot skips the
    // division, so it never divides by zero.
    _clampedPosition = squared > 1.0f ? _touchPosition * (1.0f / std::sqrt(squared)) : _touchPosition;

    _outputPosition = _touchPosition;
    OutputVectorValue(_outputPosition * _magnitudeMultiplier);

    if (_joystickHandleRectTransform)
        _joystickHandleRectTransform->anchored_position = _clampedPosition * _joystickMovementRange;
}

void UIVirtualJoystick::on_pointer_up(const platform::ui::PointerEvent& /*event*/) {
    OutputVectorValue({0, 0});
    _joystickHandleObject->set_active(false);
    if (_joystickHandleRectTransform) _joystickHandleRectTransform->anchored_position = {0, 0};
}

AXESTORM_REGISTER_COMPONENT(UIVirtualJoystick) {
    type.field("_playerJoystickVectorOutput", &UIVirtualJoystick::_playerJoystickVectorOutput)
        .field("_joystickContainerRectTransform", &UIVirtualJoystick::_joystickContainerRectTransform)
        .field("_joystickHandleRectTransform", &UIVirtualJoystick::_joystickHandleRectTransform)
        .field("_joystickHandleObject", &UIVirtualJoystick::_joystickHandleObject)
        .field("_joystickMovementRange", &UIVirtualJoystick::_joystickMovementRange)
        .method("OutputVectorValue", &UIVirtualJoystick::OutputVectorValue);
}
