// On-screen controls for touch screens: a joystick that reports where the finger is relative to
// where it went down, a pad that reports how far the finger moved each frame, and a button that
// reports being held. Each calls its bindings with the value (a 2-vector or a bool).
#pragma once

#include <vector>

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"
#include "platform/ui/method_binding.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/rect_transform.hpp"

namespace platform::ui {

class Joystick : public Component, public PointerHandler {
public:
    float radius = 120;               // canvas units the finger travels for a full deflection
    Ref<RectTransform> handle;        // optional knob, moved with the finger
    std::vector<MethodBinding> on_value_changed;  // called with the deflection, length at most 1

    Vec2 value() const { return value_; }
    void on_pointer_down(const PointerEvent& event) override;
    void on_drag(const PointerEvent& event) override;
    void on_pointer_up(const PointerEvent& event) override;
    void on_disable() override;

private:
    void set(Vec2 value);
    Vec2 value_;
    Vec2 handle_rest_;
};

class TouchPad : public Component, public PointerHandler {
public:
    float sensitivity = 1;  // look units per canvas unit of finger movement
    std::vector<MethodBinding> on_value_changed;  // called with the movement; zero once the finger rests

    void on_drag(const PointerEvent& event) override;
    void on_pointer_up(const PointerEvent& event) override;
    void update() override;
    void on_disable() override;

private:
    void send(Vec2 value);
    Vec2 sent_;
    bool moved_this_frame_ = false;
};

class HoldButton : public Component, public PointerHandler {
public:
    bool interactable = true;
    std::vector<MethodBinding> on_state_changed;  // called with true when pressed, false when let go

    bool held() const { return held_; }
    void on_pointer_down(const PointerEvent& event) override;
    void on_pointer_up(const PointerEvent& event) override;
    void on_disable() override;

protected:
    // What a change of state does; false when it could not be made, leaving the state as it was.
    virtual bool held_changed(bool held);

private:
    void set(bool held);
    bool held_ = false;
};

}  // namespace platform::ui
