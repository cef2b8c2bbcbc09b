#include "app/headless_runner.hpp"

#include <cmath>

#include "app/game_setup.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/services/log.hpp"

namespace app {

int run_headless(const Options& options) {
    auto engine = make_engine(options, true);
    if (!load_first_scene(*engine, options)) return 1;
    int frames = options.frames ? *options.frames
                                : int(std::lround((options.seconds ? *options.seconds : 10.0) / headless_frame_time));
    for (int i = 0; i < frames && !engine->services().quit_requested(); ++i) engine->frame(headless_frame_time);
    platform::log::info("Headless run ended after {} frames in scene '{}' ({} s of game time)", engine->frame_number(),
                        engine->scenes().current_scene(), engine->time().time());
    // Only a run that asks for a picture ever makes a GL context, and only now, at its end.
    if (options.screenshot && !platform::render::save_screenshot(*engine, *options.screenshot)) return 1;
    return 0;
}

}  // namespace app
