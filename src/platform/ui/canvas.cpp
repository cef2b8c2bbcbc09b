/*
 * Works out how large a canvas unit is on the current screen and registers the component and its
 * enum. size() divides the screen by scale(), so scale() must never return zero. Nothing is
 * cached: each call reads the screen size again.
 */
#include "platform/ui/canvas.hpp"

#include <cmath>

#include "platform/math/helpers.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/ui/screen.hpp"

namespace platform::ui {

float Canvas::scale() const {
    float s = scale_factor;
    if (scale_mode == CanvasScaleMode::scale_with_screen_size) {
        const Vec2 screen = Screen::size();
        if (reference_resolution.x > 0 && reference_resolution.y > 0) {
            // A 3840×1080 screen on a 1920×1080 reference gives 1 and 0; at match 0.5 the blend is
            // 0.5, and 2^0.5 is a scale of about 1.41.
            const float by_width = std::log2(screen.x / reference_resolution.x);
            const float by_height = std::log2(screen.y / reference_resolution.y);
            s = std::exp2(lerp(by_width, by_height, match_width_or_height));
        } else {
            s = 1.0f;
        }
    }
    // A screen side of zero makes log2 minus infinity; that, NaN and scale factors of zero or
    // below all fall back to 1.
    return std::isfinite(s) && s > 1e-6f ? s : 1.0f;
}

Vec2 Canvas::size() const { return Screen::size() / scale(); }

bool Canvas::is_root() const {
    // The walk starts at the parent, so the canvas does not count itself, and any ancestor's
    // canvas makes it nested.
    for (GameObject* o = game_object().parent(); o; o = o->parent())
        if (o->get_component<Canvas>()) return false;
    return true;
}

namespace {
// The variable exists only so that its initialiser registers the enum names.
const bool scale_modes = [] {
    register_enum<CanvasScaleMode>("CanvasScaleMode",
                                   {{"ConstantPixelSize", CanvasScaleMode::constant_pixel_size},
                                    {"ScaleWithScreenSize", CanvasScaleMode::scale_with_screen_size}});
    return true;
}();
}  // namespace

// Defined here so that any code using the type links this file, and its registration with it.
Canvas::~Canvas() = default;

}  // namespace platform::ui

using platform::ui::Canvas;
AXESTORM_REGISTER_TYPE_NAMED(Canvas, "Canvas") {
    type.field("scale_mode", &Canvas::scale_mode)
        .field("reference_resolution", &Canvas::reference_resolution)
        .field("match_width_or_height", &Canvas::match_width_or_height)
        .field("scale_factor", &Canvas::scale_factor)
        .field("sort_order", &Canvas::sort_order);
}
