/*
 * Makes the label type and its alignment names known to reflection during static initialisation.
 * There is no layout or drawing here, just the description of the data.
 */
#include "platform/ui/text.hpp"

#include "platform/runtime/reflect.hpp"

namespace platform::ui {
namespace {
// Initialising this constant is what runs the registration; its value carries no information.
const bool alignments = [] {
    // These strings are matched to the enumerators by hand, so a new alignment needs an entry here
    // too.
    register_enum<TextAlignment>("TextAlignment", {{"UpperLeft", TextAlignment::upper_left},
                                                   {"UpperCenter", TextAlignment::upper_center},
                                                   {"UpperRight", TextAlignment::upper_right},
                                                   {"MiddleLeft", TextAlignment::middle_left},
                                                   {"MiddleCenter", TextAlignment::middle_center},
                                                   {"MiddleRight", TextAlignment::middle_right},
                                                   {"LowerLeft", TextAlignment::lower_left},
                                                   {"LowerCenter", TextAlignment::lower_center},
                                                   {"LowerRight", TextAlignment::lower_right}});
    return true;
}();
}  // namespace
// Defined here so that any code using the type links this file, and its registration with it.
Text::~Text() = default;

}  // namespace platform::ui

using platform::ui::Text;
AXESTORM_REGISTER_TYPE_NAMED(Text, "Text") {
    // Text derives from Graphic, so the shared description is applied to the type before the
    // label's own fields are added.
    platform::ui::describe_graphic(type);
    type.field("text", &Text::text)
        .field("font_size", &Text::font_size)
        .field("alignment", &Text::alignment)
        .field("shadow_color", &Text::shadow_color);
}
