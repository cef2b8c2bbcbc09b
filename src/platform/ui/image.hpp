// A UI image: a coloured rectangle, optionally filled only in part (bars, round timers), with
// rounded corners and a soft drop shadow; or one of the UI's own icons drawn in its rectangle.
#pragma once

#include "platform/math/vector.hpp"
#include "platform/ui/graphic.hpp"

namespace platform::ui {

enum class FillMethod { none, horizontal, vertical, radial };

// Icons the UI draws itself, as shapes fitted to the square in the middle of the image.
enum class Icon { none, play, pause, back, lock, coin, sound, music, star, settings, heart, target };

class Image : public Graphic {
public:
    ~Image() override;
    FillMethod fill_method = FillMethod::none;
    // Where the fill starts: for horizontal 0 = left, 1 = right; for vertical 0 = bottom,
    // 1 = top; for radial 0 = bottom, 1 = right, 2 = top, 3 = left.
    int fill_origin = 0;
    bool fill_clockwise = true;  // radial fills only
    // Canvas units; kept within half the shorter side. A partly filled bar keeps the rounded
    // ends of the whole bar.
    float corner_radius = 0;
    // Canvas units: how far a soft dark shadow spreads below and around the image (0: none).
    float shadow = 0;
    Icon icon = Icon::none;

    float fill_amount() const { return fill_amount_; }
    // Kept within 0 … 1, so a bar that overshoots ends exactly full.
    void set_fill_amount(float amount);

private:
    float fill_amount_ = 1.0f;
};

}  // namespace platform::ui
