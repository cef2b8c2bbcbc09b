// axestorm: the game's program. Plays in a window, headless, or runs a scenario file; also reads
// and edits the preferences store (see --help).
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "app/game_setup.hpp"
#include "app/headless_runner.hpp"
#include "app/options.hpp"
#include "app/scenario_runner.hpp"
#include "app/window_runner.hpp"
#include "platform/prefs/prefs_command.hpp"
#include "platform/prefs/prefs_store.hpp"
#include "platform/render/window.hpp"
#include "platform/services/log.hpp"

namespace {

// Turns the command line into one run of the program and its exit code. Options are parsed first
// and the log level set from them, then the chosen mode's runner takes over and its result is
// returned. Window mode falls back to a headless run when there is no display or the window raises
// a RenderError. Usage faults exit with 2, other exceptions with 1.
bool has_display() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // SDL's offscreen driver needs no display: screenshots and CI play in a window through it.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A display variable that is set but empty counts as no display.
    return (x && *x) || (wayland && *wayland) || (driver && std::string_view(driver) == "offscreen");
}

// Needs no engine: it opens the store file directly and reports failures itself, under its own
// prefix.
int run_prefs(const app::Options& options) {
    auto file = app::data_dir_for(options) / platform::prefs_file_name;
    try {
        platform::PrefsStore store(file);
        return platform::run_prefs_command(options.prefs_args, store, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "axestorm prefs: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    try {
        // Skips the program name. Only faults found here print the usage text as well.
        options = app::parse_options(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const app::UsageError& e) {
        std::cerr << "axestorm: " << e.what() << "\n\n" << app::usage_text();
        return 2;
    }
    platform::log::set_echo_level(options.log_level);
    try {
        switch (options.mode) {
            case app::Mode::help: std::cout << app::usage_text(); return 0;
            case app::Mode::prefs: return run_prefs(options);
            case app::Mode::scenario: return app::run_scenario(options.scenario, options, std::cout).exit_code();
            case app::Mode::headless: return app::run_headless(options);
            case app::Mode::window:
                if (!has_display()) {
                    std::cerr << "axestorm: no display found; running the headless demo instead\n";
                    return app::run_headless(options);
                }
                // Only RenderError leads to the fallback; other exceptions go on to the outer
                // handlers.
                try {
                    return app::run_window(options);
                } catch (const platform::render::RenderError& e) {
                    std::cerr << "axestorm: no window (" << e.what() << "); running the headless demo instead\n";
                    return app::run_headless(options);
                }
        }
    } catch (const app::UsageError& e) {
        // Catches faults found after parsing, such as an --ad-setting that make_engine refuses.
        std::cerr << "axestorm: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "axestorm: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
