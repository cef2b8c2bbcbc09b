// Something the UI draws: a colour and whether it catches pointer presses. Images and text
// labels are graphics; pointer hit tests only look at graphics marked as raycast targets.
#pragma once

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/reflect.hpp"

namespace platform::ui {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    // Presses on this graphic's rectangle reach the handlers on its object and above it; a
    // raycast target also blocks presses to anything drawn below it.
    bool raycast_target = true;
};

// Registers the fields every graphic shares, under the same names for each type.
template <class T>
void describe_graphic(TypeBuilder<T>& type) {
    type.template field<Color>("color", &T::color).template field<bool>("raycast_target", &T::raycast_target);
}

}  // namespace platform::ui
