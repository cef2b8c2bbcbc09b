#include "app/window_runner.hpp"

#include <algorithm>
#include <chrono>

#include "app/game_setup.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/services/log.hpp"

namespace app {

int run_window(const Options& options) {
    auto engine = make_engine(options, false);
    auto& renderer = engine->system<platform::render::Renderer>();
    platform::render::WindowSettings settings;
    settings.title = "Axestorm";
    auto& window = renderer.open(settings);
    if (!load_first_scene(*engine, options)) return 1;

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    int frames = 0;
    bool shot_written = false;
    while (!engine->services().quit_requested()) {
        if (!window.pump_events(*engine)) break;
        const auto now = clock::now();
        // A stall (a dragged window, a debugger) counts as one long frame, which the engine caps.
        const double delta = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.25);
        last = now;
        engine->frame(delta);
        ++frames;
        if (options.frames && frames >= *options.frames) {
            if (options.screenshot) shot_written = renderer.read_pixels().save_png(*options.screenshot);
            window.swap();
            break;
        }
        window.swap();
    }
    platform::log::info("Window closed after {} frames in scene '{}'", frames, engine->scenes().current_scene());
    if (options.screenshot && !shot_written) {
        // Closed before the frame count was reached: the picture is of the last state.
        shot_written = platform::render::save_screenshot(*engine, *options.screenshot);
    }
    return options.screenshot && !shot_written ? 1 : 0;
}

}  // namespace app
