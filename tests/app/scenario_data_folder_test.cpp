// `axestorm --scenario` without --data-dir must leave the player's own store alone: the run gets
// a temporary data folder of its own and removes it afterwards.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

namespace {

struct ScenarioDataFolderTest : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("axestorm-data-folder-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        for (const char* sub : {"xdg", "home", "tmp"}) std::filesystem::create_directories(dir / sub);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the program with the player's folders (and the temporary folder) under `dir`.
    std::pair<int, std::string> run(const std::string& arguments) const {
        std::string command = "env XDG_DATA_HOME=" + (dir / "xdg").string() + " HOME=" + (dir / "home").string() +
                              " TMPDIR=" + (dir / "tmp").string() + " " + AXESTORM_BINARY + " " + arguments + " 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return {-1, output};
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        int status = pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
    }
};

TEST_F(ScenarioDataFolderTest, AScenarioWithoutDataDirKeepsThePlayersStoreAndLeavesNothingBehind) {
    ASSERT_EQ(run("prefs set Total_coins int 12345").first, 0);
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
