// A UI slider: a value between a minimum and a maximum, shown by a fill rectangle and a handle
// and dragged by pointer. Changes made by code or by pointer call the value-changed bindings
// with the new value; values written by scene data and set_value_without_notify do not.
#pragma once

#include <vector>

#include "platform/runtime/component.hpp"
#include "platform/ui/method_binding.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/rect_transform.hpp"

namespace platform::ui {

enum class SliderDirection { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

class Slider : public Component, public PointerHandler {
public:
    ~Slider() override;
    bool interactable = true;
    SliderDirection direction = SliderDirection::left_to_right;
    // Stretched from the start of the track to the value (anchors set from the value).
    Ref<RectTransform> fill_rect;
    // Anchored at the value along the track.
    Ref<RectTransform> handle_rect;
    // Bound methods that take one parameter receive the new value as a float.
    std::vector<MethodBinding> on_value_changed;

    float value() const { return value_; }
    float min_value() const { return min_value_; }
    float max_value() const { return max_value_; }
    bool whole_numbers() const { return whole_numbers_; }
    // Where the value lies between minimum and maximum, 0 … 1.
    float normalized_value() const;

    // Kept within minimum and maximum (rounded with whole numbers); a change calls the bindings.
    void set_value(float value);
    void set_value_without_notify(float value);
    void set_normalized_value(float fraction);
    // Changing the range or the rounding keeps the value inside it, and a change notifies.
    void set_min_value(float value);
    void set_max_value(float value);
    void set_whole_numbers(bool whole);

    void awake() override;
    void on_pointer_down(const PointerEvent& event) override;
    void on_drag(const PointerEvent& event) override;

    // Scene data and copies write these without notifying anyone.
    void load_value(float value) { set(value, false); }
    void load_min_value(float value);
    void load_max_value(float value);
    void load_whole_numbers(bool whole);

private:
    void set(float value, bool notify);
    float constrained(float value) const;
    void update_visuals();
    void follow_pointer(const PointerEvent& event);

    float value_ = 0;
    float min_value_ = 0;
    float max_value_ = 1;
    bool whole_numbers_ = false;
};

}  // namespace platform::ui
