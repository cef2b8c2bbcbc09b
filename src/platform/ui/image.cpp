#include "platform/ui/image.hpp"

#include <algorithm>
#include <cmath>

#include "platform/runtime/reflect.hpp"

namespace platform::ui {

void Image::set_fill_amount(float amount) {
    fill_amount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

namespace {
const bool fill_methods = [] {
    register_enum<FillMethod>("FillMethod", {{"None", FillMethod::none},
                                             {"Horizontal", FillMethod::horizontal},
                                             {"Vertical", FillMethod::vertical},
                                             {"Radial", FillMethod::radial}});
    register_enum<Icon>("Icon", {{"None", Icon::none},       {"Play", Icon::play},         {"Pause", Icon::pause},
                                 {"Back", Icon::back},       {"Lock", Icon::lock},         {"Coin", Icon::coin},
                                 {"Sound", Icon::sound},     {"Music", Icon::music},       {"Star", Icon::star},
                                 {"Settings", Icon::settings}, {"Heart", Icon::heart},     {"Target", Icon::target}});
    return true;
}();
}  // namespace

// Defined here so that any code using the type links this file, and its registration with it.
Image::~Image() = default;

}  // namespace platform::ui

using platform::ui::Image;
AXESTORM_REGISTER_TYPE_NAMED(Image, "Image") {
    platform::ui::describe_graphic(type);
    // Scene data writes the fill through its setter, so it is clamped like code is.
    type.field("fill_method", &Image::fill_method)
        .field("fill_origin", &Image::fill_origin)
        .field("fill_clockwise", &Image::fill_clockwise)
        .field("corner_radius", &Image::corner_radius)
        .field("shadow", &Image::shadow)
        .field("icon", &Image::icon)
        .property("fill_amount", &Image::fill_amount, &Image::set_fill_amount);
}
