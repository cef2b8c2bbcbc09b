#include "game/player/UITouchPanel.hpp"

#include "platform/input/input_system.hpp"
#include "platform/math/helpers.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

void UITouchPanel::on_drag(const platform::ui::PointerEvent& event) {
    OutputVectorValue(platform::normalized(event.delta));
    _pointerMovedSinceStep = true;
    _pointerMovedFrame = engine().frame_number();
}

void UITouchPanel::on_pointer_down(const platform::ui::PointerEvent& event) {
    on_drag(event);
    // The finger is the one the last physics step saw; a press made before any step followed a
    // touch keeps following finger 0.
    _touchID = _myTouch.finger_id;
    _isPlayerTouchingPanel = true;
}

void UITouchPanel::on_pointer_up(const platform::ui::PointerEvent& /*event*/) {
    _isPlayerTouchingPanel = false;
    OutputVectorValue({0, 0});
}

void UITouchPanel::fixed_update() {
    const auto& input = platform::input::InputSystem::of(engine());
    if (input.touch_count() <= 0) {
        rest_a_still_mouse();
        return;
    }
    for (const platform::input::Touch& touch : input.touches()) {
        _myTouch = touch;
        if (_isPlayerTouchingPanel && touch.finger_id == _touchID && touch.phase != platform::input::TouchPhase::moved)
            OutputVectorValue({0, 0});
    }
}

void UITouchPanel::rest_a_still_mouse() {
    // With no finger on the screen, a press on the panel is the mouse's. A mouse held still sends
    // no drag, so without this the camera would go on turning the way it was last dragged. A drag
    // earlier in this frame still counts when a slow frame runs several physics steps.
    const bool moved = _pointerMovedSinceStep || _pointerMovedFrame == engine().frame_number();
    _pointerMovedSinceStep = false;
    if (_isPlayerTouchingPanel && !moved) OutputVectorValue({0, 0});
}

AXESTORM_REGISTER_COMPONENT(UITouchPanel) {
    type.field("_playerTouchVectorOutput", &UITouchPanel::_playerTouchVectorOutput)
        .method("OutputVectorValue", &UITouchPanel::OutputVectorValue);
}
