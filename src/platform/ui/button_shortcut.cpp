#include "platform/ui/button_shortcut.hpp"

#include <algorithm>

#include "platform/input/input_system.hpp"
#include "platform/input/keyboard.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"
#include "platform/ui/clickable.hpp"

namespace platform::ui {

// Defined here so that any code using the type links this file, and its registration with it.
ButtonShortcut::~ButtonShortcut() = default;

// Names are checked once; a misspelt one is reported with the object and left out.
void ButtonShortcut::start() {
    for (const auto& key : keys) {
        if (input::is_known_key(key)) known_keys_.push_back(key);
        else log::error("ButtonShortcut on '{}': unknown key '{}' is left out", game_object().path(), key);
    }
    for (const auto& button : gamepad_buttons) {
        if (!input::gamepad_button_name(button).empty()) known_buttons_.push_back(button);
        else log::error("ButtonShortcut on '{}': unknown gamepad button '{}' is left out", game_object().path(), button);
    }
    if (!get_component<Clickable>())
        log::warning("ButtonShortcut on '{}' has no button on its object to click", game_object().path());
}

void ButtonShortcut::update() {
    const auto& input = input::InputSystem::of(engine());
    bool pressed = std::any_of(known_keys_.begin(), known_keys_.end(),
                               [&](const std::string& key) { return input.get_key_down(key); });
    for (const auto& pad : input.gamepads())
        for (const auto& button : known_buttons_)
            if (pad.went_down(button)) pressed = true;
    if (!pressed) return;
    if (auto* clickable = get_component<Clickable>(); clickable && clickable->can_click()) clickable->click();
}

}  // namespace platform::ui

using platform::ui::ButtonShortcut;
AXESTORM_REGISTER_TYPE_NAMED(ButtonShortcut, "ButtonShortcut") {
    type.field("keys", &ButtonShortcut::keys).field("gamepad_buttons", &ButtonShortcut::gamepad_buttons);
}
