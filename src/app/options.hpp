// The command line of the axestorm program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/services.hpp"

namespace app {

enum class Mode { window, headless, scenario, prefs, help };

struct Options {
    Mode mode = Mode::window;
    std::filesystem::path data_dir;  // empty: the default under $XDG_DATA_HOME
    std::uint64_t seed = 1;
    bool dev_build = false;
    platform::RuntimePlatform platform = platform::RuntimePlatform::android;
    std::string today;  // empty: the real local date
    std::optional<std::filesystem::path> screenshot;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<int> level;
    std::optional<int> character;
    std::filesystem::path scenario;
    std::vector<std::string> prefs_args;
    std::vector<std::string> ad_settings;
    std::string log_level = "info";  // lines below it are kept for scenarios but not printed  // "key=value" for the local ad and analytics services
};

// A command line that cannot be run; the message names the argument.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Options parse_options(const std::vector<std::string>& args);
std::string usage_text();

}  // namespace app
