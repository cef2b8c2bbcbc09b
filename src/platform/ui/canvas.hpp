// The root of a UI: lays its elements out on a reference resolution (1920×1080 by default) that
// is scaled to the window. Canvas space is y up with its origin at the bottom left, in canvas
// units; a screen point is a canvas point times the scale factor.
#pragma once

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

namespace platform::ui {

enum class CanvasScaleMode { constant_pixel_size, scale_with_screen_size };

class Canvas : public Component {
public:
    ~Canvas() override;
    CanvasScaleMode scale_mode = CanvasScaleMode::scale_with_screen_size;
    Vec2 reference_resolution{1920, 1080};
    // With screen-size scaling: 0 follows the width, 1 the height, between them a blend taken in
    // logarithmic space (so a window twice as wide and half as high keeps a scale of 1 at 0.5).
    float match_width_or_height = 0.5f;
    float scale_factor = 1.0f;  // with constant pixel size
    // Canvases with a higher order draw over (and take presses before) lower ones.
    int sort_order = 0;

    // Screen pixels per canvas unit for the current screen size; always positive.
    float scale() const;
    // The canvas area in canvas units.
    Vec2 size() const;
    // A root canvas is not placed inside another canvas; nested canvases lay out like elements.
    bool is_root() const;
};

}  // namespace platform::ui
