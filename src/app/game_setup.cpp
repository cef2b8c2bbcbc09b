#include "app/game_setup.hpp"

#include <fmt/format.h>

#include "game/core/GameData.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/input/input_system.hpp"
#include "platform/kits/ads_command_line.hpp"
#include "platform/kits/axis_provider.hpp"
#include "platform/prefs/prefs_store.hpp"
#include "platform/runtime/assets.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/services/log.hpp"

namespace app {

namespace {
// How far an asynchronous load advances per frame in fixed-time runs: the level scene is ready
// about ten frames after it was asked for.
constexpr float fixed_load_step = 0.1f;
}  // namespace

std::filesystem::path data_dir_for(const Options& options) {
    return options.data_dir.empty() ? platform::default_data_dir() : options.data_dir;
}

std::unique_ptr<platform::Engine> make_engine(const Options& options, bool fixed_time) {
    // Every asset below is read from the content folder, so it is chosen before anything loads.
    const auto game_data = options.game_data.empty() ? platform::Assets::installed_root() : options.game_data;
    if (platform::Assets::root() != game_data) platform::Assets::set_root(game_data);
    if (std::string fault = platform::Assets::root_fault(game_data); !fault.empty()) throw platform::AssetError(fault);

    // Fixed-time runs mix sound against frame time, so what plays is the same every run.
    platform::audio::AudioSystem::set_defaults(
        {fixed_time ? platform::audio::AudioOutput::frame_clocked : platform::audio::AudioOutput::automatic});
    auto engine = std::make_unique<platform::Engine>();
    engine->random().seed(options.seed);
    auto& services = engine->services();
    services.set_development_build(options.dev_build);
    services.set_runtime_platform(options.platform);
    if (!options.today.empty()) services.set_today(options.today);
    services.set_data_dir(data_dir_for(options));
    services.set_headless(fixed_time);

    auto prefs_file = data_dir_for(options) / platform::prefs_file_name;
    try {
        engine->set_prefs(std::make_unique<platform::PrefsStore>(prefs_file));
    } catch (const std::exception& e) {
        platform::log::error("The preferences store {} cannot be used ({}); this run keeps its settings in memory",
                             prefs_file.string(), e.what());
    }

    for (const auto& assignment : options.ad_settings)
        if (std::string fault = platform::kits::apply_service_setting(*engine, assignment); !fault.empty())
            throw UsageError("--ad-setting " + assignment + ": " + fault);

    // The camera rig and other kits read the running engine's named axes.
    platform::kits::AxisProvider::set_engine_axes([](std::string_view axis) {
        return platform::Engine::has_current()
                   ? platform::input::InputSystem::of(platform::Engine::current()).get_axis(axis)
                   : 0.0f;
    });

    engine->scenes().load_build_list(platform::Assets::root() / "scenes");
    if (fixed_time) engine->scenes().set_fixed_progress_step(fixed_load_step);
    return engine;
}

bool load_first_scene(platform::Engine& engine, const Options& options) {
    if (options.level) {
        GameData::LevelNo = *options.level;
        if (options.character) GameData::CharacterSelected = *options.character;
        if (!engine.scenes().load_now("GamePlay")) return false;
        // The level scene falls back to level 1 and character 1 for a selection it does not have
        // (and has said which it has); a play-tester who asked for that selection gets an error.
        if (GameData::LevelNo != *options.level)
            throw UsageError(fmt::format("--level {}: the level scene has no such level", *options.level));
        if (options.character && GameData::CharacterSelected != *options.character)
            throw UsageError(fmt::format("--character {}: the level scene has no such character", *options.character));
        return true;
    }
    return engine.scenes().load_now(engine.scenes().build_list().front());
}

}  // namespace app
