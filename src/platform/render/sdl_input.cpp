// Sections: names · pointer space · the feed.
#include "platform/ui/ui_system.hpp"
#include "platform/render/sdl_input.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/input/input_system.hpp"
#include "platform/input/keyboard.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/services/log.hpp"

namespace platform::render::detail {

// ---- names --------------------------------------------------------------------------------------

std::string_view key_name(int scancode) {
    // Letters and digits by position, so the game's keys sit in the same place on every layout.
    static const std::array<std::string, 26> letters = [] {
        // The returned views point into these strings, so the table is static: it is built on the
        // first call and stays in place for the rest of the program. A local array would leave the
        // caller's view dangling.
        std::array<std::string, 26> out;
        for (int i = 0; i < 26; ++i) out[std::size_t(i)] = std::string(1, char('A' + i));
        return out;
    }();
    static const std::array<std::string, 12> function_keys = [] {
        std::array<std::string, 12> out;
        for (int i = 0; i < 12; ++i) out[std::size_t(i)] = "F" + std::to_string(i + 1);
        return out;
    }();
    // The order follows SDL's scancodes, where the 0 key comes after 9 and not before 1. The
    // fourth entry is "4", and the tenth, at index 9, is "0".
    static const char* const digits[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    // SDL numbers the letter keys in one unbroken run, so the distance from A is the index into
    // the table: D is 3 past A and gives letters[3], "D". The digits and F1 to F12 are runs too
    // and are looked up the same way.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return letters[std::size_t(scancode - SDL_SCANCODE_A)];
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) return digits[scancode - SDL_SCANCODE_1];
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return function_keys[std::size_t(scancode - SDL_SCANCODE_F1)];
    switch (scancode) {
        case SDL_SCANCODE_SPACE: return "Space";
        case SDL_SCANCODE_RETURN:
        // Both enter keys share one name, so a listener cannot tell the keypad's from the main
        // one.
        case SDL_SCANCODE_KP_ENTER: return "Enter";
        case SDL_SCANCODE_ESCAPE: return "Escape";
        case SDL_SCANCODE_TAB: return "Tab";
        case SDL_SCANCODE_BACKSPACE: return "Backspace";
        case SDL_SCANCODE_DELETE: return "Delete";
        case SDL_SCANCODE_INSERT: return "Insert";
        case SDL_SCANCODE_HOME: return "Home";
        case SDL_SCANCODE_END: return "End";
        case SDL_SCANCODE_PAGEUP: return "PageUp";
        case SDL_SCANCODE_PAGEDOWN: return "PageDown";
        case SDL_SCANCODE_CAPSLOCK: return "CapsLock";
        case SDL_SCANCODE_LEFT: return "Left";
        case SDL_SCANCODE_RIGHT: return "Right";
        case SDL_SCANCODE_UP: return "Up";
        case SDL_SCANCODE_DOWN: return "Down";
        case SDL_SCANCODE_LSHIFT: return "LeftShift";
        case SDL_SCANCODE_RSHIFT: return "RightShift";
        case SDL_SCANCODE_LCTRL: return "LeftControl";
        case SDL_SCANCODE_RCTRL: return "RightControl";
        case SDL_SCANCODE_LALT: return "LeftAlt";
        case SDL_SCANCODE_RALT: return "RightAlt";
        case SDL_SCANCODE_MINUS: return "Minus";
        case SDL_SCANCODE_EQUALS: return "Equals";
        case SDL_SCANCODE_COMMA: return "Comma";
        case SDL_SCANCODE_PERIOD: return "Period";
        case SDL_SCANCODE_SLASH: return "Slash";
        case SDL_SCANCODE_BACKSLASH: return "Backslash";
        case SDL_SCANCODE_SEMICOLON: return "Semicolon";
        case SDL_SCANCODE_APOSTROPHE: return "Quote";
        case SDL_SCANCODE_GRAVE: return "Backquote";
        case SDL_SCANCODE_LEFTBRACKET: return "LeftBracket";
        case SDL_SCANCODE_RIGHTBRACKET: return "RightBracket";
        // An empty view means the key has no name here, and feed() turns that into "not handled".
        default: return {};
    }
}

// The face buttons are named by their place on the pad, not by the letter printed on them. As with
// key_name(), an empty result marks a button without a name.
std::string_view gamepad_button(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "buttonSouth";
        case SDL_CONTROLLER_BUTTON_B: return "buttonEast";
        case SDL_CONTROLLER_BUTTON_X: return "buttonWest";
        case SDL_CONTROLLER_BUTTON_Y: return "buttonNorth";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "leftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "rightShoulder";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "leftStickPress";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "rightStickPress";
        case SDL_CONTROLLER_BUTTON_START: return "start";
        case SDL_CONTROLLER_BUTTON_BACK: return "select";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpad/up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpad/down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpad/left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpad/right";
        default: return {};
    }
}

// ---- pointer space ------------------------------------------------------------------------------

Vec2 PointerSpace::to_pixels(float x, float y) const {
    // SDL gives mouse positions in window units from the top left; the result is in drawable
    // pixels from the bottom left. The two sizes differ on high-density screens: with an 800×600
    // window and a 1600×1200 drawable, (100, 50) becomes (200, 1100). The floor of 1 keeps a
    // window of zero size from dividing by zero.
    const float sx = drawable_size.x / std::max(window_size.x, 1.0f), sy = drawable_size.y / std::max(window_size.y, 1.0f);
    return {x * sx, drawable_size.y - y * sy};
}

Vec2 PointerSpace::delta_to_pixels(float dx, float dy) const {
    // A movement is scaled like a position but has no origin to shift, so only the sign of y
    // turns: with a drawable twice the window's size, (10, 4) becomes (20, -8).
    const float sx = drawable_size.x / std::max(window_size.x, 1.0f), sy = drawable_size.y / std::max(window_size.y, 1.0f);
    return {dx * sx, -dy * sy};
}

// ---- the feed -----------------------------------------------------------------------------------

namespace {
// Sint16 reaches one step further below zero than above, so -32768 / 32767 comes out just past -1;
// the clamp brings it back into the range -1 … 1.
float stick_axis(Sint16 raw) { return std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f); }

// Buttons beyond these five give nullopt, and feed() then reports the event as not handled.
std::optional<input::MouseButton> mouse_button(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return input::MouseButton::left;
        case SDL_BUTTON_RIGHT: return input::MouseButton::right;
        case SDL_BUTTON_MIDDLE: return input::MouseButton::middle;
        case SDL_BUTTON_X1: return input::MouseButton::back;
        case SDL_BUTTON_X2: return input::MouseButton::forward;
        default: return std::nullopt;
    }
}
}  // namespace

// The feed owns the controllers it opened. Those still plugged in at the end are closed here, the
// others when their removal event came.
SdlInputFeed::~SdlInputFeed() {
    for (auto& [id, pad] : pads_)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
}

// Brings SDL's pointer mode in line with what the game asks for and whether the window has focus.
// The locked_ flag it sets decides in feed() whether mouse movement looks around or points at the
// UI.
void SdlInputFeed::apply_cursor_state(Engine& engine, bool focused) {
    auto& input = input::InputSystem::of(engine);
    // A window in the background never holds the pointer, whatever the game asks.
    const bool lock = input.cursor_locked() && focused;
    // Relative mode is switched, and the log written, only when the state changes, so calling this
    // repeatedly is harmless.
    if (lock != locked_) {
        locked_ = lock;
        SDL_SetRelativeMouseMode(locked_ ? SDL_TRUE : SDL_FALSE);
        log::info("Window: the mouse pointer is {}", locked_ ? "held for looking" : "free");
    }
    // Relative mode hides the cursor by itself, so the game's wish for visibility counts only
    // while the pointer is free. It is applied again on every call, including the one that
    // releases the lock.
    if (!locked_) SDL_ShowCursor(input.cursor_visible() ? SDL_ENABLE : SDL_DISABLE);
}

namespace {
constexpr int mouse_pointer = -1;  // the UI's pointer id for the mouse; fingers count from 0
}  // namespace

// Translates one SDL event into calls on the input system, the keyboard and the UI. It returns
// true when the event is dealt with, which includes repeats and synthetic touches dropped on
// purpose, and false when nothing here has a use for it.
bool SdlInputFeed::feed(const SDL_Event& event, Engine& engine, const PointerSpace& space) {
    auto& input = input::InputSystem::of(engine);
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) return true;  // held keys stay down; repeats are not new presses
            const std::string_view name = key_name(event.key.keysym.scancode);
            if (name.empty()) return false;
            auto& keyboard = input::Keyboard::of(engine);
            if (event.type == SDL_KEYDOWN) keyboard.press(name);
            else keyboard.release(name);
            return true;
        }
        // Touches also arrive as synthetic mouse events; those are left out so a tap is one press.
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            // Only a locked pointer looks around; a free one points at the UI, and moving it
            // towards a button must not swing the camera.
            if (locked_) input.mouse_moved_by(space.delta_to_pixels(float(event.motion.xrel), float(event.motion.yrel)));
            else {
                const Vec2 at = space.to_pixels(float(event.motion.x), float(event.motion.y));
                // The empty second argument is a zero movement: a free pointer changes its
                // position without adding to the look.
                input.mouse_moved(at, {});
                // The UI hears of movement only while the left button is down, as a drag; plain
                // hovering is not passed on.
                if (event.motion.state & SDL_BUTTON_LMASK) ui::UiSystem::of(engine).pointer_move(mouse_pointer, at);
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            const auto button = mouse_button(event.button.button);
            if (!button) return false;
            const Vec2 at = space.to_pixels(float(event.button.x), float(event.button.y));
            // The position goes in before the button, so the press is registered where the click
            // happened even if no motion event came first. A locked pointer has no meaningful
            // position and leaves the old one alone.
            if (!locked_) input.mouse_moved(at, {});
            input.mouse_button(*button, event.type == SDL_MOUSEBUTTONDOWN);
            // The left button presses the UI (buttons, sliders, on-screen controls) like a finger.
            if (*button == input::MouseButton::left && !locked_) {
                auto& ui = ui::UiSystem::of(engine);
                if (event.type == SDL_MOUSEBUTTONDOWN) ui.pointer_down(mouse_pointer, at);
                else ui.pointer_up(mouse_pointer, at);
            }
            return true;
        }
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // The precise values keep the fractions of a notch that touchpads and smooth wheels
            // report.
            input.mouse_wheel({event.wheel.preciseX, event.wheel.preciseY});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        // The fractions need only the drawable size: on a 1600×1200 drawable, a finger at (0.25,
        // 0.1) lands at (400, 1080).
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, top-left origin.
            const Vec2 at{event.tfinger.x * space.drawable_size.x, (1 - event.tfinger.y) * space.drawable_size.y};
            const int finger = int(event.tfinger.fingerId);
            auto& ui = ui::UiSystem::of(engine);
            // Each stage of a touch goes to both the input system and the UI, under the same
            // finger id and at the same pixel, so either can follow it from start to end.
            if (event.type == SDL_FINGERDOWN) {
                input.touch_began(finger, at);
                ui.pointer_down(finger, at);
            } else if (event.type == SDL_FINGERMOTION) {
                input.touch_moved(finger, at);
                ui.pointer_move(finger, at);
            } else {
                input.touch_ended(finger, at);
                ui.pointer_up(finger, at);
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (!controller) return false;
            // In the added event, "which" is a device index that can change as pads come and go.
            // The removal, button and axis events carry the instance id instead, so that is the
            // key for pads_.
            const int id = int(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)));
            if (pads_.count(id)) {
                // SDL counts how often a controller is opened, so this close only undoes the open
                // above; the handle already kept stays valid.
                SDL_GameControllerClose(controller);
                return true;
            }
            pads_[id].controller = controller;
            input.gamepad_connected(id);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Here "which" is already the instance id, unlike in the added event, and needs no
            // lookup.
            const int id = int(event.cdevice.which);
            auto it = pads_.find(id);
            if (it == pads_.end()) return false;
            SDL_GameControllerClose(it->second.controller);
            pads_.erase(it);
            input.gamepad_disconnected(id);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const std::string_view name = gamepad_button(event.cbutton.button);
            if (name.empty()) return false;
            input.gamepad_button(int(event.cbutton.which), name, event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int id = int(event.caxis.which);
            // SDL reports one axis per event, while gamepad_stick() takes the whole stick, so the
            // pad remembers the other axis. With left.x at 0.5, a raw y of -32767 sends (0.5, 1).
            Pad& pad = pads_[id];
            const float v = stick_axis(event.caxis.value);
            switch (event.caxis.axis) {
                // Sticks report y down; the game's sticks are y up.
                case SDL_CONTROLLER_AXIS_LEFTX: pad.left.x = v; input.gamepad_stick(id, "leftStick", pad.left); break;
                case SDL_CONTROLLER_AXIS_LEFTY: pad.left.y = -v; input.gamepad_stick(id, "leftStick", pad.left); break;
                case SDL_CONTROLLER_AXIS_RIGHTX: pad.right.x = v; input.gamepad_stick(id, "rightStick", pad.right); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: pad.right.y = -v; input.gamepad_stick(id, "rightStick", pad.right); break;
                // Triggers rest at 0 and reach 1 when fully pulled; anything below zero is cut
                // off.
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: input.gamepad_trigger(id, "leftTrigger", std::max(v, 0.0f)); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: input.gamepad_trigger(id, "rightTrigger", std::max(v, 0.0f)); break;
                default: return false;
            }
            return true;
        }
        // Every other event type is handed back as not handled, for the caller to deal with.
        default: return false;
    }
}

}  // namespace platform::render::detail
