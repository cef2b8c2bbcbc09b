// Running the game without a window at a fixed frame time, so runs are reproducible.
#pragma once

#include "app/options.hpp"

namespace app {

inline constexpr double headless_frame_time = 1.0 / 60.0;

// Boots the game (or the level given with --level) and runs --frames frames or --seconds
// seconds of frame time (10 s when neither is given). Returns the process exit code.
int run_headless(const Options& options);

}  // namespace app
