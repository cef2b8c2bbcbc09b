#include "platform/ui/show_by_input_mode.hpp"

#include <algorithm>

#include "platform/input/input_system.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace platform::ui {

// Defined here so that any code using the type links this file, and its registration with it.
ShowByInputMode::~ShowByInputMode() = default;

void ShowByInputMode::on_enable() { apply(input::InputSystem::of(engine()).input_mode()); }

void ShowByInputMode::start() {
    if (touch.empty() && keyboard_mouse.empty() && gamepad.empty())
        log::warning("ShowByInputMode on '{}' lists no objects; it shows nothing", game_object().path());
}

// Time may stand still (a tap-to-start screen), so the mode is followed in the frame step, which
// runs whatever the time scale.
void ShowByInputMode::update() {
    input::InputMode mode = input::InputSystem::of(engine()).input_mode();
    if (mode != applied_) apply(mode);
}

bool ShowByInputMode::listable(const GameObject& object) const {
    for (const GameObject* o = &game_object(); o; o = o->parent())
        if (o == &object) return false;
    return true;
}

void ShowByInputMode::apply(input::InputMode mode) {
    applied_ = mode;
    const std::vector<Ref<GameObject>>* lists[] = {&keyboard_mouse, &gamepad, &touch};
    const std::vector<Ref<GameObject>>& shown = *lists[int(mode)];
    auto listed = [](const std::vector<Ref<GameObject>>& list, const GameObject* o) {
        return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.get() == o; });
    };
    // An object in several lists follows the list of this mode, whichever list it is met in.
    for (const auto* list : lists)
        for (const Ref<GameObject>& ref : *list) {
            GameObject* o = ref.get();
            if (!o) continue;  // an empty slot in the scene data
            if (!listable(*o)) {
                if (!reported_)
                    log::error("ShowByInputMode on '{}': '{}' is its own object or a parent of it and is left as it is",
                               game_object().path(), o->path());
                continue;
            }
            const bool show = listed(shown, o);
            if (o->active_self() != show) o->set_active(show);
        }
    reported_ = true;
}

}  // namespace platform::ui

using platform::ui::ShowByInputMode;
AXESTORM_REGISTER_TYPE_NAMED(ShowByInputMode, "ShowByInputMode") {
    type.field("touch", &ShowByInputMode::touch)
        .field("keyboard_mouse", &ShowByInputMode::keyboard_mouse)
        .field("gamepad", &ShowByInputMode::gamepad);
}
