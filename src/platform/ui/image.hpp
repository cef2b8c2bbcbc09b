// A UI image: a coloured rectangle, optionally filled only in part (bars, round timers).
#pragma once

#include "platform/math/vector.hpp"
#include "platform/ui/graphic.hpp"

namespace platform::ui {

enum class FillMethod { none, horizontal, vertical, radial };

class Image : public Graphic {
public:
    ~Image() override;
    FillMethod fill_method = FillMethod::none;
    // Where the fill starts: for horizontal 0 = left, 1 = right; for vertical 0 = bottom,
    // 1 = top; for radial 0 = bottom, 1 = right, 2 = top, 3 = left.
    int fill_origin = 0;
    bool fill_clockwise = true;  // radial fills only

    float fill_amount() const { return fill_amount_; }
    // Kept within 0 … 1, so a bar that overshoots ends exactly full.
    void set_fill_amount(float amount);

private:
    float fill_amount_ = 1.0f;
};

}  // namespace platform::ui
