// A UI image: a coloured rectangle, optionally filled only in part (bars, round timers).
#pragma once

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

namespace platform::ui {

enum class FillMethod { none, horizontal, vertical, radial };

class Image : public Component {
public:
    Color color{1, 1, 1, 1};
    FillMethod fill_method = FillMethod::none;

    float fill_amount() const { return fill_amount_; }
    // Kept within 0 … 1, so a bar that overshoots ends exactly full.
    void set_fill_amount(float amount);

private:
    float fill_amount_ = 1.0f;
};

}  // namespace platform::ui
