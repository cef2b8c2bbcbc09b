// Platform services the game asks about: the runtime platform, the development-build flag, the
// local date, opening a web address and quitting.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

enum class RuntimePlatform { android, iphone, desktop };

RuntimePlatform parse_runtime_platform(const std::string& name);  // throws std::invalid_argument
const char* runtime_platform_name(RuntimePlatform platform);

class Services {
public:
    RuntimePlatform runtime_platform() const { return platform_; }
    void set_runtime_platform(RuntimePlatform platform) { platform_ = platform; }

    bool is_development_build() const { return development_build_; }
    void set_development_build(bool on) { development_build_ = on; }

    // Today's local date as "MM/dd/yyyy"; a fixed date when one was set (for tests and --today).
    std::string local_date() const;
    void set_today(std::string date) { today_ = std::move(date); }

    // Opens the address in the desktop's browser when there is one; every address is remembered.
    void open_url(const std::string& url);
    const std::vector<std::string>& opened_urls() const { return opened_urls_; }
    void set_can_open_browser(bool on) { can_open_browser_ = on; }

    // The folder of the player's own files (preferences, analytics, ad settings).
    const std::filesystem::path& data_dir() const { return data_dir_; }
    void set_data_dir(std::filesystem::path dir) { data_dir_ = std::move(dir); }

    // Whether the game runs without a window (headless runs and scenarios).
    bool headless() const { return headless_; }
    void set_headless(bool on) { headless_ = on; }

    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

private:
    RuntimePlatform platform_ = RuntimePlatform::android;
    bool development_build_ = false;
    std::string today_;
    std::vector<std::string> opened_urls_;
    bool can_open_browser_ = false;
    bool quit_requested_ = false;
    std::filesystem::path data_dir_;
    bool headless_ = true;
};

// Checks "MM/dd/yyyy" (a real calendar date).
bool is_valid_date(const std::string& date);

}  // namespace platform
