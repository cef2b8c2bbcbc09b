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
        .property("fill_amount", &Image::fill_amount, &Image::set_fill_amount);
}
