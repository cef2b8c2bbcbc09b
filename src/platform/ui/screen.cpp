/*
 * Stores the layout's screen size, replacing NaN and infinite sides with 1 too.
 */
#include "platform/ui/screen.hpp"

#include <cmath>

namespace platform::ui {

void Screen::set_size(Vec2 pixels) {
    auto valid = [](float v) { return std::isfinite(v) && v >= 1.0f ? v : 1.0f; };
    size_ = {valid(pixels.x), valid(pixels.y)};
}

}  // namespace platform::ui
