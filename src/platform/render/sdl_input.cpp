#include "platform/render/sdl_input.hpp"

#include <SDL.h>

#include <array>
#include <string>

#include "platform/input/keyboard.hpp"
#include "platform/runtime/engine.hpp"

namespace platform::render::detail {

std::string_view key_name(int scancode) {
    // Letters and digits by position, so the game's keys sit in the same place on every layout.
    static const std::array<std::string, 26> letters = [] {
        std::array<std::string, 26> out;
        for (int i = 0; i < 26; ++i) out[std::size_t(i)] = std::string(1, char('A' + i));
        return out;
    }();
    static const std::array<std::string, 12> function_keys = [] {
        std::array<std::string, 12> out;
        for (int i = 0; i < 12; ++i) out[std::size_t(i)] = "F" + std::to_string(i + 1);
        return out;
    }();
    static const char* const digits[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return letters[std::size_t(scancode - SDL_SCANCODE_A)];
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) return digits[scancode - SDL_SCANCODE_1];
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return function_keys[std::size_t(scancode - SDL_SCANCODE_F1)];
    switch (scancode) {
        case SDL_SCANCODE_SPACE: return "Space";
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return "Enter";
        case SDL_SCANCODE_ESCAPE: return "Escape";
        case SDL_SCANCODE_TAB: return "Tab";
        case SDL_SCANCODE_BACKSPACE: return "Backspace";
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
        default: return {};
    }
}

bool feed_keyboard(const SDL_Event& event, Engine& engine) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    if (event.key.repeat) return true;  // held keys stay down; repeats are not new presses
    const std::string_view name = key_name(event.key.keysym.scancode);
    if (name.empty()) return false;
    auto& keyboard = input::Keyboard::of(engine);
    if (event.type == SDL_KEYDOWN) keyboard.press(name);
    else keyboard.release(name);
    return true;
}

bool feed_pointer_and_pads(const SDL_Event& event, Engine& /*engine*/) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED: return true;
        default: return false;
    }
}

}  // namespace platform::render::detail
