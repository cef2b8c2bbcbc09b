// A UI text label: one string drawn in the label's rectangle.
#pragma once

#include <string>

#include "platform/ui/graphic.hpp"

namespace platform::ui {

enum class TextAlignment {
    upper_left, upper_center, upper_right,
    middle_left, middle_center, middle_right,
    lower_left, lower_center, lower_right,
};

class Text : public Graphic {
public:
    Text() { raycast_target = false; }  // labels let presses through unless marked
    ~Text() override;

    std::string text;
    int font_size = 14;
    TextAlignment alignment = TextAlignment::upper_left;
    // Drawn a little below and right of the text first, so white text reads over a bright scene.
    Color shadow_color{0, 0, 0, 0};
};

}  // namespace platform::ui
