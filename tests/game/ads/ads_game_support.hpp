// Shared by the ad and analytics component tests: an engine with a data folder of its own, run
// at the headless frame time, and a window on the log.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/kits/ads_settings.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/services/log.hpp"

namespace ads_game_test {

struct EngineTest : ::testing::Test {
    std::filesystem::path data_dir;
    std::uint64_t log_start = platform::log::last_sequence();
    platform::Engine engine;

    EngineTest() {
        static int counter = 0;
        data_dir = std::filesystem::temp_directory_path() /
                   ("axestorm-ads-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(data_dir);
        engine.services().set_data_dir(data_dir);
    }
    ~EngineTest() override { std::filesystem::remove_all(data_dir); }

    platform::kits::AdsSettings& ad_settings() { return engine.system<platform::kits::AdsSettingsSource>().values(); }
    // Frames of 1/60 s for that many real seconds.
    void run_for(double seconds) { engine.run_frames(int(std::lround(seconds * 60)), 1.0 / 60.0); }
    std::size_t log_count(const std::string& text) const {
        auto lines = platform::log::since(log_start);
        return std::count_if(lines.begin(), lines.end(),
                             [&](const platform::log::Entry& e) { return e.text.find(text) != std::string::npos; });
    }
};

}  // namespace ads_game_test
