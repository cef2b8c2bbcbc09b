// One headless frame of level 3 in play: every component, physics, animation, audio mixing and
// the jets, guns and bullets, without rendering. Arguments: extra guns (copies of the mission's
// left gun, on a ring round the player, all in range and firing) and extra melee enemies (copies
// of a brute from a later mission, beside the player).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "app/game_setup.hpp"
#include "game/core/GameData.hpp"
#include "game/level/InGameUiHandler.hpp"
#include "game/player/MirevaleInputs.hpp"
#include "game/player/PlayerHealth.hpp"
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
    // The cut scene hands over to play when its timeline ends; then a moment to settle.
    for (int frame = 0; frame < 60 * 60 && !engine.find("Players/Player1"); ++frame) engine.frame(frame_time);
    engine.run_frames(60, frame_time);
}

// Adds the crowd: `guns` guns and `enemies` brutes round the player.
void add_crowd(platform::Engine& engine, const platform::GameObject& player, int guns, int enemies) {
    platform::GameObject* gun = engine.find("Missions/Mission3/GunLeft");
    platform::GameObject* brute = engine.find_any("Missions/Mission5/Brute1");
    const platform::Vec3 at = player.transform().position();
    for (int i = 0; i < guns && gun; ++i) {
        const float angle = float(i) * 2.39996f;  // golden angle: an even spread at any count
        const float radius = 12.0f + float(i % 20);
        engine.instantiate(*gun, {at.x + radius * std::sin(angle), 0, at.z + radius * std::cos(angle)},
                           platform::Quat::identity());
    }
    for (int i = 0; i < enemies && brute; ++i) {
        const float angle = float(i) * 2.39996f;
        const float radius = 4.0f + float(i % 10);
        platform::GameObject& copy = engine.instantiate(
            *brute, {at.x + radius * std::sin(angle), at.y, at.z + radius * std::cos(angle)}, platform::Quat::identity());
        copy.set_active(true);
    }
}

void BM_Level3Frame(benchmark::State& state) {
    const int guns = int(state.range(0));
    const int enemies = int(state.range(1));
    platform::log::set_echo(std::getenv("BENCH_LOG") != nullptr);
    app::Options options;
    options.data_dir = std::filesystem::temp_directory_path() / "axestorm-bench-level";
    auto engine = app::make_engine(options, true);
    int objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        start_level3(*engine);
        platform::GameObject* player = engine->find("Players/Player1");
        if (!player || !engine->find("Missions/Mission3")) {
            state.SkipWithError(player ? "level 3's mission is not active" : "the player is not in play");
            return;
        }
        auto* inputs = player->get_component<MirevaleInputs>();
        auto* health = player->get_component<PlayerHealth>();
        add_crowd(*engine, *player, guns, enemies);
        objects = 0;
        engine->for_each_object([&](platform::GameObject&) { ++objects; });
        state.ResumeTiming();
        for (int frame = 1; frame <= frames_per_round; ++frame) {
            if (frame % 120 == 0) inputs->Throw = true;
            engine->frame(frame_time);
            // Kept alive, so a large crowd goes on firing for the whole round instead of winning it.
            if (health) health->TotalHeath = 500;
        }
    }
    state.SetItemsProcessed(state.iterations() * frames_per_round);
    state.counters["frame_us"] = benchmark::Counter(double(state.iterations() * frames_per_round),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                    benchmark::Counter::kIs1000);
    state.counters["objects"] = objects;
    int bullets = 0;
    for (const auto& root : engine->roots()) bullets += root->name() == "Bullet(Clone)";
    state.counters["bullets_at_end"] = bullets;
}
BENCHMARK(BM_Level3Frame)
    ->ArgNames({"guns", "enemies"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({0, 10})
    ->Args({0, 100})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
