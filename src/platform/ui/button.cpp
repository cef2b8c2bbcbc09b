#include "platform/ui/button.hpp"

#include "platform/runtime/reflect.hpp"

namespace platform::ui {

bool Button::can_click() const { return interactable && is_active_and_enabled(); }

void Button::click() {
    if (can_click()) invoke_all(on_click, *this);
}

// Defined here so that any code using the type links this file, and its registration with it.
Button::~Button() = default;

}  // namespace platform::ui

using platform::ui::Button;
AXESTORM_REGISTER_TYPE_NAMED(Button, "Button") {
    platform::ui::register_method_binding();
    type.field("interactable", &Button::interactable).field("on_click", &Button::on_click).method("Click", &Button::click);
}
