// One headless frame of level 3 in play: every component, physics, animation, audio mixing and
// the jets, guns and bullets, without rendering.
#include <benchmark/benchmark.h>

#include "app/game_setup.hpp"
#include "game/core/GameData.hpp"
#include "game/level/InGameUiHandler.hpp"
#include "game/player/MirevaleInputs.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/services/log.hpp"

namespace {

constexpr double frame_time = 1.0 / 60.0;
constexpr int frames_per_round = 600;  // ten seconds of play: jets flying, guns firing, axe thrown

// The level scene loaded afresh and played past the opening cut scene.
void start_level3(platform::Engine& engine) {
    GameData::LevelNo = 3;
    GameData::CharacterSelected = 1;
    engine.scenes().load_now("GamePlay");
    engine.frame(frame_time);
    InGameUiHandler::_Instance->StartTheGame();
    engine.run_frames(120, frame_time);
}

void BM_Level3Frame(benchmark::State& state) {
    platform::log::set_echo(false);
    app::Options options;
    options.data_dir = std::filesystem::temp_directory_path() / "axestorm-bench-level";
    auto engine = app::make_engine(options, true);
    int objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        start_level3(*engine);
        platform::GameObject* player = engine->find("Players/Player1");
        if (!player || !engine->find("Missions/Mission3")) {
            state.SkipWithError("level 3 is not in play");
            return;
        }
        auto* inputs = player->get_component<MirevaleInputs>();
        objects = 0;
        engine->for_each_object([&](platform::GameObject&) { ++objects; });
        state.ResumeTiming();
        for (int frame = 1; frame <= frames_per_round; ++frame) {
            if (frame % 120 == 0) inputs->Throw = true;
            engine->frame(frame_time);
        }
    }
    state.SetItemsProcessed(state.iterations() * frames_per_round);
    state.counters["frame_us"] = benchmark::Counter(double(state.iterations() * frames_per_round),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                    benchmark::Counter::kIs1000);
    state.counters["objects"] = objects;
}
BENCHMARK(BM_Level3Frame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
