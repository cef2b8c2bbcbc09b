// Shared by the ad and analytics service tests: an engine with a data folder of its own, run at
// the headless frame time, and a window on the log.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/runtime/engine.hpp"
#include "platform/services/log.hpp"

namespace ads_test {

struct ServiceTest : ::testing::Test {
    std::filesystem::path data_dir;
    std::uint64_t log_start = platform::log::last_sequence();
    std::unique_ptr<platform::Engine> engine_holder;

    ServiceTest() {
        static int counter = 0;
        data_dir = std::filesystem::temp_directory_path() /
                   ("axestorm-ads-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(data_dir);
    }
    ~ServiceTest() override {
        engine_holder.reset();
        std::filesystem::remove_all(data_dir);
    }
    // Made on first use, so a test can write settings files first.
    platform::Engine& engine() {
        if (!engine_holder) {
            engine_holder = std::make_unique<platform::Engine>();
            engine_holder->services().set_data_dir(data_dir);
        }
        return *engine_holder;
    }
    void write(const std::string& name, const std::string& text) const { std::ofstream(data_dir / name) << text; }
    // Runs frames of 1/60 s for that many real seconds.
    void run_for(double seconds) { engine().run_frames(int(std::lround(seconds * 60)), 1.0 / 60.0); }
    std::size_t log_count(const std::string& text) const {
        auto lines = platform::log::since(log_start);
        return std::count_if(lines.begin(), lines.end(),
                             [&](const platform::log::Entry& e) { return e.text.find(text) != std::string::npos; });
    }
};

}  // namespace ads_test
