// Internal to the render module: turning SDL events into the engine's input. Kept apart from
// the window so the input feeds can grow without touching window handling.
#pragma once

#include <string_view>

union SDL_Event;

namespace platform {
class Engine;
}

namespace platform::render::detail {

// The keyboard name (as the input system spells it) of an SDL scancode; empty when the game
// has no name for that key.
std::string_view key_name(int sdl_scancode);

// Keyboard events. Returns whether the event was used.
bool feed_keyboard(const SDL_Event& event, Engine& engine);

// Mouse, touch and game-controller events. The input system's feeds for these devices are being
// written; until they land these events are read and dropped here, and only here.
bool feed_pointer_and_pads(const SDL_Event& event, Engine& engine);

}  // namespace platform::render::detail
