// The window path: an engine frame of the game's level scene (level 1 in play) with the renderer
// drawing into a window, beside the same frame headless, and the resident memory of a long
// windowed run. The window is a real one on SDL's offscreen driver (set SDL_VIDEODRIVER to use
// another), so nothing throttles the swap: this is how screenshots and CI run the game.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/render/renderer.hpp"
#include "platform/runtime/assets.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/ui/clickable.hpp"

using namespace platform;
using namespace platform::render;

namespace {

constexpr double frame_time = 1.0 / 60;

// Level 1, tapped to start and played past its opening cut scene.
bool start_level(Engine& engine) {
    engine.scenes().load_build_list(Assets::root() / "scenes");
    engine.scenes().set_fixed_progress_step(0.1f);
    if (!engine.scenes().load_now("GamePlay")) return false;
    engine.run_frames(10, frame_time);
    if (GameObject* tap = engine.find("Canvas/TapToStart"))
        for (const auto& c : tap->components())
            if (auto* clickable = dynamic_cast<ui::Clickable*>(c.get()); clickable && clickable->can_click()) clickable->click();
    engine.run_frames(450, frame_time);
    return true;
}

// A visible-window renderer, as the window runner opens it, but without vsync.
Window* open_window(Engine& engine, benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    settings.vsync = false;
    try {
        return &engine.system<Renderer>().open(settings);
    } catch (const RenderError& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

double resident_mib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

using clock = std::chrono::steady_clock;

void BM_LevelFrameHeadless(benchmark::State& state) {
    Engine engine;
    if (!start_level(engine)) return state.SkipWithError("the level scene does not load");
    for (auto _ : state) {
        const auto start = clock::now();
        engine.frame(frame_time);
        state.SetIterationTime(std::chrono::duration<double>(clock::now() - start).count());
    }
}

// The engine frame alone (its render phase submits the drawing); the swap and the wait for the
// GPU come after it and are counted in "loop_fps".
void BM_LevelFrameWindowed(benchmark::State& state) {
    Engine engine;
    Window* window = open_window(engine, state);
    if (!window) return;
    if (!start_level(engine)) return state.SkipWithError("the level scene does not load");
    const auto loop_start = clock::now();
    for (auto _ : state) {
        window->pump_events(engine);
        const auto start = clock::now();
        engine.frame(frame_time);
        state.SetIterationTime(std::chrono::duration<double>(clock::now() - start).count());
        window->swap();
    }
    const double loop = std::chrono::duration<double>(clock::now() - loop_start).count();
    state.counters["loop_fps"] = double(state.iterations()) / loop;
}

// One long windowed run: resident memory after 120 and after 2,400 frames of play.
void BM_WindowedResidentMemory(benchmark::State& state) {
    for (auto _ : state) {
        Engine engine;
        Window* window = open_window(engine, state);
        if (!window) return;
        if (!start_level(engine)) return state.SkipWithError("the level scene does not load");
        double at_120 = 0;
        for (int frame = 1; frame <= 2400; ++frame) {
            window->pump_events(engine);
            engine.frame(frame_time);
            window->swap();
            if (frame == 120) at_120 = resident_mib();
        }
        const double at_2400 = resident_mib();
        state.counters["rss_120_MiB"] = at_120;
        state.counters["rss_2400_MiB"] = at_2400;
        state.counters["growth_pct"] = (at_2400 / at_120 - 1) * 100;
    }
}

}  // namespace

BENCHMARK(BM_LevelFrameHeadless)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_LevelFrameWindowed)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_WindowedResidentMemory)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
