// The free-look character's swipe area: while a finger drags across it, the output is the unit
// vector of the drag's direction, whatever its speed; it falls back to (0, 0) when the finger is
// lifted or rests on the screen, so the camera stops turning the moment the finger stops. A mouse
// dragging the panel rests the same way once it is held still for a physics step.
#pragma once

#include <cstdint>

#include "platform/input/devices.hpp"
#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"
#include "platform/ui/pointer.hpp"

class UITouchPanel : public platform::Component, public platform::ui::PointerHandler {
public:
    platform::Vec2 _playerTouchVectorOutput;

    void fixed_update() override;
    void on_pointer_down(const platform::ui::PointerEvent& event) override;
    void on_drag(const platform::ui::PointerEvent& event) override;
    void on_pointer_up(const platform::ui::PointerEvent& event) override;

    platform::Vec2 PlayerJoystickOutputVector() const { return _playerTouchVectorOutput; }
    void OutputVectorValue(platform::Vec2 value) { _playerTouchVectorOutput = value; }

    bool is_touching() const { return _isPlayerTouchingPanel; }
    int touch_id() const { return _touchID; }

private:
    bool _isPlayerTouchingPanel = false;
    platform::input::Touch _myTouch;
    int _touchID = 0;

    // Whether the pointer dragged since the last physics step, and in which frame it last did.
    void rest_a_still_mouse();
    bool _pointerMovedSinceStep = false;
    std::uint64_t _pointerMovedFrame = 0;
};
