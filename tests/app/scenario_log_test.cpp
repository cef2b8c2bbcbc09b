// What the scenario runner keeps of the log: counts for the texts its conditions name and a short
// tail, however many lines go by and from however many threads.
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/scenario_log.hpp"

using app::scenario::LogWatch;
using ::testing::ElementsAre;

namespace {

TEST(ScenarioLogWatch, CountsOnlyTheNamedTextsAndKeepsABoundedTail) {
    LogWatch watch({"loaded", "Scene 'MainMenu'"}, 3);
    for (int i = 0; i < 100000; ++i) watch.see("[debug] frame " + std::to_string(i));
    watch.see("Scene 'MainMenu' loaded");
    watch.see("Scene 'GamePlay' loaded");
    watch.see(std::string(1000, 'x'));

    EXPECT_EQ(watch.count("loaded"), 2u);
    EXPECT_EQ(watch.count("Scene 'MainMenu'"), 1u);
    EXPECT_EQ(watch.count("frame"), std::nullopt);  // never asked for, never counted
    EXPECT_THAT(watch.tail(), ElementsAre("Scene 'MainMenu' loaded", "Scene 'GamePlay' loaded",
                                          std::string(LogWatch::max_tail_line, 'x') + "..."));
}

TEST(ScenarioLogWatch, LinesFromSeveralThreadsAllCount) {
    LogWatch watch({"chunk"});
    std::vector<std::thread> loaders;
    for (int t = 0; t < 4; ++t)
        loaders.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) watch.see("read chunk " + std::to_string(i));
        });
    for (auto& loader : loaders) loader.join();
    EXPECT_EQ(watch.count("chunk"), 20000u);
    EXPECT_EQ(watch.tail().size(), LogWatch::default_tail);
}

}  // namespace
