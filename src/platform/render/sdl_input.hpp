// Internal to the render module: turning SDL events into the engine's input (keyboard, mouse,
// touch and game controllers). Kept apart from the window so the feeds can grow without touching
// window handling.
#pragma once

#include <map>
#include <string_view>

#include "platform/math/vector.hpp"

union SDL_Event;
struct _SDL_GameController;

namespace platform {
class Engine;
}

namespace platform::render::detail {

// The keyboard name (as the input system spells it) of an SDL scancode; empty when the game
// has no name for that key.
std::string_view key_name(int sdl_scancode);

// The input system's name of an SDL game-controller button; empty for buttons it has none for.
std::string_view gamepad_button(int sdl_button);

// Window points (top-left origin) to drawable pixels (bottom-left origin, y up), the space the
// input system and the UI use.
struct PointerSpace {
    Vec2 window_size{1, 1};    // in points
    Vec2 drawable_size{1, 1};  // in pixels
    Vec2 to_pixels(float x, float y) const;
    Vec2 delta_to_pixels(float dx, float dy) const;
};

class SdlInputFeed {
public:
    SdlInputFeed() = default;
    ~SdlInputFeed();
    SdlInputFeed(const SdlInputFeed&) = delete;
    SdlInputFeed& operator=(const SdlInputFeed&) = delete;

    // Returns whether the event was input the game takes.
    bool feed(const SDL_Event& event, Engine& engine, const PointerSpace& space);
    // Follows the game's wish for a locked pointer while the window has the focus.
    void apply_cursor_state(Engine& engine, bool focused = true);

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        Vec2 left, right;
    };
    std::map<int, Pad> pads_;  // by SDL joystick instance id
    bool locked_ = false;
};

}  // namespace platform::render::detail
