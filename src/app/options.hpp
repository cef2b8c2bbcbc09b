// The command line of the axestorm program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/log.hpp"
#include "platform/services/services.hpp"

namespace app {

enum class Mode { window, headless, scenario, prefs, help };

struct Options {
    Mode mode = Mode::window;
    std::filesystem::path data_dir;  // empty: the default under $XDG_DATA_HOME
    std::uint64_t seed = 1;
    bool dev_build = false;
    platform::RuntimePlatform platform = platform::RuntimePlatform::desktop;  // this is a desktop build
    std::string today;  // empty: the real local date
    std::optional<std::filesystem::path> screenshot;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<int> level;
    std::optional<int> character;
    std::filesystem::path scenario;
    std::vector<std::string> prefs_args;
    std::vector<std::string> ad_settings;  // "key=value" for the local ad and analytics services
    platform::log::Level log_level = platform::log::Level::info;  // lines below it are kept for scenarios but not printed
    std::filesystem::path game_data;       // the game's content folder; empty: the installed data
};

// The longest run the command line asks for: a day of game time, at the headless 60 frames per
// second. Anything longer is a typo, and "inf" would otherwise overflow into a run of no frames.
inline constexpr double max_run_seconds = 24 * 60 * 60;
inline constexpr int max_run_frames = 24 * 60 * 60 * 60;
// No scene has anywhere near this many levels or characters; the level scene itself says which
// of them it has when it loads.
inline constexpr int max_level_or_character = 1000;

// A command line that cannot be run; the message names the argument.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Options parse_options(const std::vector<std::string>& args);
std::string usage_text();

}  // namespace app
