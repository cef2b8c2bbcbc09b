// Playing the game in a window: real frame times, SDL input, the renderer drawing every frame.
#pragma once

#include "app/options.hpp"

namespace app {

// Opens the window and runs the game from the boot scene (or --level) until the player closes
// the window or the game quits. With --frames N it stops after N frames and, with --screenshot,
// writes the last frame. Returns the process exit code; throws platform::render::RenderError
// when no window can be opened.
int run_window(const Options& options);

}  // namespace app
