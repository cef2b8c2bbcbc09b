// Shared by the menu component tests: an engine with a data folder of its own and a fresh
// in-memory store, GameData and the cross-scene flags back at their first values, a main camera
// whose sound recorder notes every click-sound message, and a window on the log.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include <gtest/gtest.h>

#include "game/ads/AdManager.hpp"
#include "game/core/GameData.hpp"
#include "game/level/InGameUiHandler.hpp"
#include "platform/kits/ads_settings.hpp"
#include "platform/prefs/prefs_store.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/services/log.hpp"

namespace menu_test {

constexpr double frame_time = 1.0 / 60.0;

// The store's per-slot debug lines would bury a failure's output.
inline const bool quiet_debug_lines = [] {
    platform::log::set_echo_level(platform::log::Level::warning);
    return true;
}();

// Stands in for the click-sound component: each sound message it receives is noted, in order.
// With `also`, each one is added to that list too, as "sound <message>".
struct SoundRecorder : platform::Component {
    std::vector<std::string> heard;
    std::vector<std::string>* also = nullptr;
    void note(const char* message) {
        heard.push_back(message);
        if (also) also->push_back(std::string("sound ") + message);
    }
    void backClickSound() { note("backClickSound"); }
    void lockedClickSound() { note("lockedClickSound"); }
    void Main_playClickSound() { note("Main_playClickSound"); }
    void ClickSound1(platform::Value) { note("ClickSound1"); }
};

struct MenuTest : ::testing::Test {
    std::filesystem::path data_dir;
    std::uint64_t log_start = platform::log::last_sequence();
    platform::Engine engine;
    SoundRecorder* sounds = nullptr;

    MenuTest() {
        static int counter = 0;
        data_dir = std::filesystem::temp_directory_path() /
                   ("axestorm-menus-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(data_dir);
        engine.services().set_data_dir(data_dir);
        engine.services().set_today("06/15/2026");
        AdManager::_Instance.reset();
        InGameUiHandler::IsFromInGame = false;
        GameData::LevelNo = 1;
        GameData::MusicSen = 0.5f;
        GameData::SoundSen = 0.5f;
        GameData::CharacterSelected = 1;
        auto& camera = engine.create_object("Main Camera");
        camera.set_tag("MainCamera");
        sounds = &camera.add_component<SoundRecorder>();
    }
    ~MenuTest() override {
        AdManager::_Instance.reset();
        std::filesystem::remove_all(data_dir);
    }

    platform::PrefsStore& prefs() { return engine.prefs(); }
    void frames(int count = 1) { engine.run_frames(count, frame_time); }
    void run_for(double seconds) { frames(int(std::lround(seconds / frame_time))); }

    platform::GameObject& object(const std::string& name, platform::GameObject* parent = nullptr, bool active = true) {
        auto& o = engine.create_object(name, parent);
        o.set_active(active);
        return o;
    }
    AdManager& make_ads() { return object("AdManager").add_component<AdManager>(); }
    platform::kits::AdsSettings& ad_settings() {
        return engine.system<platform::kits::AdsSettingsSource>().values();
    }

    std::size_t log_count(const std::string& text) const {
        auto lines = platform::log::since(log_start);
        return std::count_if(lines.begin(), lines.end(),
                             [&](const platform::log::Entry& e) { return e.text.find(text) != std::string::npos; });
    }
    std::size_t error_count(const std::string& text) const {
        auto lines = platform::log::since(log_start);
        return std::count_if(lines.begin(), lines.end(), [&](const platform::log::Entry& e) {
            return e.level == platform::log::Level::error && e.text.find(text) != std::string::npos;
        });
    }
};

}  // namespace menu_test
