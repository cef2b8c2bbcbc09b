// The frame time of level 3 in play, with an explosion always going off in front of the player,
// drawn offscreen (on a machine without a GPU: Mesa's software rasteriser) at 1280×720 and
// 1920×1080 at each quality; beside it, a frame that only clears the view, in the same run, as
// the floor no drawing can go below. Set AXESTORM_BENCH_PICTURE to a folder to also save each
// measured frame as a PNG.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "app/game_setup.hpp"
#include "game/core/GameData.hpp"
#include "game/level/InGameUiHandler.hpp"
#include "game/weapons/BuildingDestroy.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_quality.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runtime/scene_builder.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/services/log.hpp"

using namespace platform;

namespace {

constexpr double frame_time = 1.0 / 60.0;
constexpr int explosion_every = 45;  // frames: a fresh one before the last has burnt out

render::Renderer* open_renderer(Engine& engine, benchmark::State& state, int width, int height) {
    auto& renderer = engine.system<render::Renderer>();
    render::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.offscreen = true;
    settings.vsync = false;
    try {
        renderer.open(settings);
    } catch (const render::RenderError& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
    renderer.set_draw_every_frame(false);
    return &renderer;
}

// CPU time of the whole process, the rasteriser's threads with it: on a machine shared with other
// work it moves far less from run to run than the time on the clock does.
double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

void report_cpu(benchmark::State& state, double cpu_ms_before) {
    if (state.iterations() > 0)
        state.counters["cpu_ms_all_threads"] = (process_cpu_ms() - cpu_ms_before) / double(state.iterations());
}

void report(benchmark::State& state, render::Renderer& renderer, const std::string& name) {
    const render::RenderStats& stats = renderer.stats();
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["triangles"] = stats.triangles;
    state.counters["particles"] = stats.particles;
    if (const char* folder = std::getenv("AXESTORM_BENCH_PICTURE"))
        renderer.read_pixels().save_png(std::string(folder) + "/" + name + ".png");
}

// The level is started once for every size and quality: the game keeps cross-scene state in
// statics, so a second engine would find the first one's level handler.
struct Level3 {
    std::unique_ptr<Engine> engine;
    GameObject* player = nullptr;
    std::shared_ptr<const Template> explosion;
    int frame = 0;
};

Level3& level3() {
    static Level3 level = [] {
        Level3 l;
        app::Options options;
        options.data_dir = std::filesystem::temp_directory_path() / "axestorm-bench-look";
        l.engine = app::make_engine(options, true);
        GameData::LevelNo = 3;
        GameData::CharacterSelected = 1;
        l.engine->scenes().load_now("GamePlay");
        l.engine->frame(frame_time);
        InGameUiHandler::_Instance->StartTheGame();
        for (int f = 0; f < 60 * 60 && !l.engine->find("Players/Player1"); ++f) l.engine->frame(frame_time);
        l.engine->run_frames(60, frame_time);
        l.player = l.engine->find("Players/Player1");
        // Any target's explosion will do: the jets' and tanks' are the same effect.
        l.engine->for_each_object([&](GameObject& o) {
            if (auto* target = o.get_component<BuildingDestroy>(); target && target->DestroyedFx && !l.explosion)
                l.explosion = target->DestroyedFx;
        });
        return l;
    }();
    return level;
}

// Arguments: width, height, quality (0 low, 1 medium, 2 high), paced (1: frames paced as the game's
// window paces them, the frame time in play; 0: each frame drawn alone and waited for).
void BM_Level3WithExplosion(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    const auto quality = static_cast<render::Quality>(state.range(2));
    log::set_echo(std::getenv("BENCH_LOG") != nullptr);
    Level3& level = level3();
    if (!level.player || !level.explosion) {
        state.SkipWithError(level.player ? "no target with an explosion in the level" : "the player is not in play");
        return;
    }
    Engine* engine = level.engine.get();
    GameObject* player = level.player;
    auto explosion = level.explosion;
    render::Renderer* renderer = open_renderer(*engine, state, width, height);
    if (!renderer) return;
    render::set_render_quality(quality);
    int& frame = level.frame;
    auto step = [&] {
        if (frame++ % explosion_every == 0) {
            const Transform& t = player->transform();
            spawn(*engine, *explosion, t.position() + t.forward() * 6.0f + Vec3{0, 1, 0}, Quat::identity());
        }
        engine->frame(frame_time);
    };
    // Paced, each frame is drawn in the game's step, as the game's window loop draws it.
    const bool paced = state.range(3) != 0;
    renderer->set_draw_every_frame(paced);
    for (int i = 0; i < 30; ++i) step();  // the effect in full swing
    renderer->finish();
    const double cpu_before = process_cpu_ms();
    benchmark::IterationCount drawn = 0;
    for (auto _ : state) {
        step();
        // As the game's window loop runs: the frame is sent off and the game steps the next while
        // it is drawn, at most two frames in flight; the last frames' drawing counts too. Alone,
        // each frame is drawn whole and waited for.
        if (!paced) renderer->render();
        if (paced && ++drawn < state.max_iterations) renderer->window()->swap();
        else renderer->finish();
    }
    renderer->set_draw_every_frame(false);
    report_cpu(state, cpu_before);
    report(state, *renderer,
           "level3-" + std::to_string(width) + "x" + std::to_string(height) + "-" +
               std::string(render::quality_name(quality)));
    render::set_render_quality(render::Quality::high);
}

// Arguments: width, height. One camera clearing to a colour and nothing else, at medium quality:
// the others would add a pass over the whole view (high's edge smoothing, low's scaling up).
void BM_ClearOnly(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    render::set_render_quality(render::Quality::medium);
    Engine engine;
    render::Renderer* renderer = open_renderer(engine, state, width, height);
    if (!renderer) return;
    engine.create_object("Camera").add_component<render::Camera>();
    engine.frame(frame_time);
    const double cpu_before = process_cpu_ms();
    benchmark::IterationCount drawn = 0;
    for (auto _ : state) {  // paced as the level's frames are
        renderer->render();
        if (++drawn < state.max_iterations) renderer->window()->swap();
        else renderer->finish();
    }
    report_cpu(state, cpu_before);
    report(state, *renderer, "clear-" + std::to_string(width) + "x" + std::to_string(height));
    render::set_render_quality(render::Quality::high);
}

}  // namespace

BENCHMARK(BM_ClearOnly)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Level3WithExplosion)
    ->ArgsProduct({{1280}, {720}, {0, 1, 2}, {1}})
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2}, {1}})
    ->Args({1280, 720, 2, 0})
    ->Args({1920, 1080, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_MAIN();
