// The free-look character's on-screen movement stick. A press or drag inside the container puts
// the output at the finger's offset from the container's pivot, scaled so that a touch at a side
// edge of a centred container reads 2.75 on that axis; the output is not limited to length 1
// (the character's speed does not depend on it), but the handle never leaves its travel circle.
#pragma once

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/rect_transform.hpp"

class UIVirtualJoystick : public platform::Component, public platform::ui::PointerHandler {
public:
    // Offset from the pivot, as a fraction of the container's size, times this gives the output.
    static constexpr float touch_scale = 5.5f;

    platform::Vec2 _playerJoystickVectorOutput;
    platform::Ref<platform::ui::RectTransform> _joystickContainerRectTransform;
    platform::Ref<platform::ui::RectTransform> _joystickHandleRectTransform;  // may be absent
    platform::Ref<platform::GameObject> _joystickHandleObject;
    float _joystickMovementRange = 50.0f;

    void start() override;
    void on_pointer_down(const platform::ui::PointerEvent& event) override;
    void on_drag(const platform::ui::PointerEvent& event) override;
    void on_pointer_up(const platform::ui::PointerEvent& event) override;

    platform::Vec2 PlayerJoystickOutputVector() const { return _playerJoystickVectorOutput; }
    void OutputVectorValue(platform::Vec2 value) { _playerJoystickVectorOutput = value; }

    platform::Vec2 touch_position() const { return _touchPosition; }
    platform::Vec2 clamped_position() const { return _clampedPosition; }

private:
    float _magnitudeMultiplier = 1.0f;
    platform::Vec2 _touchPosition;
    platform::Vec2 _clampedPosition;
    platform::Vec2 _outputPosition;
};
