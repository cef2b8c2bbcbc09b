// `axestorm --scenario` without --data-dir must leave the player's own store alone: the run gets
// a temporary data folder of its own and removes it afterwards.
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "program_run.hpp"

using ::testing::HasSubstr;

namespace {

struct ScenarioDataFolderTest : ::testing::Test {
    program::TempFolder folder;
    const std::filesystem::path& dir = folder.path;
    ScenarioDataFolderTest() {
        for (const char* sub : {"xdg", "home", "tmp"}) std::filesystem::create_directories(dir / sub);
    }

    // Runs the program with the player's folders (and the temporary folder) under `dir`.
    program::Run run(const std::string& arguments) const {
        return program::run(arguments, "XDG_DATA_HOME=" + (dir / "xdg").string() + " HOME=" + (dir / "home").string() +
                                           " TMPDIR=" + (dir / "tmp").string());
    }
};

TEST_F(ScenarioDataFolderTest, AScenarioWithoutDataDirKeepsThePlayersStoreAndLeavesNothingBehind) {
    ASSERT_EQ(run("prefs set Total_coins int 12345").exit_code, 0);
    ASSERT_TRUE(std::filesystem::exists(dir / "xdg" / "axestorm" / "prefs.db"));
    // The scenario sees an empty store, and the boot scene writes its first-run balance there.
    std::ofstream(dir / "boot.json") << R"({"setup": {"scene": "Boot"}, "steps": [
        {"expect": {"pref_absent": "Total_coins"}},
        {"wait_until": {"scene": "MainMenu"}, "timeout": 5},
        {"expect": {"pref": "Total_coins", "equals": 50}}]})";
    auto [code, output] = run("--scenario " + (dir / "boot.json").string());
    EXPECT_EQ(code, 0) << output;
    EXPECT_THAT(output, HasSubstr("3 steps, 0 failed"));

    auto [get_code, balance] = run("prefs get Total_coins");
    EXPECT_EQ(get_code, 0);
    EXPECT_EQ(balance, "12345\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp")) << "the scenario's own data folder was left behind";
}

// The store is opened while the engine is made, before the first step: its warnings still reach
// `log` conditions.
TEST_F(ScenarioDataFolderTest, TheStoresStartUpWarningsReachLogConditions) {
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "prefs.db") << "this is not a database, just some words in a file";
    std::ofstream(dir / "warned.json") << R"({"setup": {"scene": "Boot"}, "steps": [
        {"expect": {"log": "prefs.db.corrupt"}}]})";
    auto [code, output] = run("--scenario " + (dir / "warned.json").string() + " --data-dir " + (dir / "data").string());
    EXPECT_EQ(code, 0) << output;
    EXPECT_THAT(output, HasSubstr("1 steps, 0 failed"));
}

}  // namespace
