#include "platform/ui/button_shortcut.hpp"

#include "platform/input/input_system.hpp"
#include "platform/input/keyboard.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"
#include "platform/ui/clickable.hpp"
#include "platform/ui/ui_system.hpp"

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
    auto* clickable = get_component<Clickable>();
    if (!clickable || !clickable->can_click()) return;
    const auto& input = input::InputSystem::of(engine());
    auto& ui = UiSystem::of(engine());
    // A pointer could not press a button under a dialog, and neither can its keys: Escape closes
    // the dialog, not the panel behind it.
    if (ui.covered(*dynamic_cast<Component*>(clickable))) return;
    // Each of our presses is claimed, so that no other shortcut and no focused button clicks on
    // the same press; a press another one claimed first does nothing here.
    bool fresh = false;
    for (const auto& key : known_keys_)
        if (input.get_key_down(key)) fresh = ui.claim_key(key) || fresh;
    for (const auto& pad : input.gamepads())
        for (const auto& button : known_buttons_)
            if (pad.went_down(button)) fresh = ui.claim_gamepad_button(pad.id, button) || fresh;
    if (fresh) clickable->click();
}

}  // namespace platform::ui

using platform::ui::ButtonShortcut;
AXESTORM_REGISTER_TYPE_NAMED(ButtonShortcut, "ButtonShortcut") {
    type.field("keys", &ButtonShortcut::keys).field("gamepad_buttons", &ButtonShortcut::gamepad_buttons);
}
