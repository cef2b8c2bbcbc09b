// Setting up an engine for the game from the command line: content, scene list, preferences
// store, platform services and the seed.
#pragma once

#include <memory>

#include "app/options.hpp"
#include "platform/runtime/engine.hpp"

namespace app {

// The folder the preferences store and analytics live in for these options.
std::filesystem::path data_dir_for(const Options& options);

// An engine ready to load the game's scenes (nothing is loaded yet). `fixed_time` runs (headless
// and scenarios) get asynchronous loads that advance the same way every run.
std::unique_ptr<platform::Engine> make_engine(const Options& options, bool fixed_time);

// Loads the boot scene, or, for play-testing with --level, the level scene directly.
bool load_first_scene(platform::Engine& engine, const Options& options);

}  // namespace app
