// The game played in a real window on a virtual X server with real X input events (xdotool).
// Level 1 (play_in_window.sh): keys walk and throw, the mouse looks, Esc pauses and a click on
// Resume resumes; the game's log shows the pointer held in play, free on the pause panel and held
// again. From the boot screen with keys alone (menu_in_window.sh): the menu's focus takes Enter,
// Esc closes the ad, Space starts level 1.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "program_run.hpp"

namespace {

bool installed(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs one of the window scripts and gives the game's log; a failed script fails the test.
std::string play(const char* script_name) {
    program::TempFolder work;
    const std::string command = "unset DISPLAY; timeout 150 " + std::string(AXESTORM_TEST_DIR) + "/app/" + script_name + " " +
                                AXESTORM_BINARY + " " + work.path.string() + " 2>&1";
    const program::Run script = program::run_command(command);
    const std::string log = read_file(work.path / "game.log");
    EXPECT_EQ(script.exit_code, 0) << script.output << "\n--- the game's log ---\n" << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
    return script.exit_code == 0 ? log : std::string();
}

// Whether the log holds these lines in this order (later lines may repeat earlier ones).
::testing::AssertionResult in_order(const std::string& log, std::initializer_list<const char*> lines) {
    std::size_t at = 0;
    for (const char* line : lines) {
        at = log.find(line, at);
        if (at == std::string::npos) return ::testing::AssertionFailure() << "no '" << line << "' in order in:\n" << log;
        ++at;
    }
    return ::testing::AssertionSuccess();
}

TEST(WindowPlay, KeysAndMouseInPlayEscPausesAndAClickOnResumeResumes) {
    if (!installed("Xvfb") || !installed("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps.sh)";
    const std::string log = play("play_in_window.sh");
    ASSERT_FALSE(log.empty());

    // Held for play, paused, freed on the panel, resumed by the click, held again.
    EXPECT_TRUE(in_order(log, {"the mouse pointer is held for looking", "Level paused", "the mouse pointer is free",
                               "Level resumed", "the mouse pointer is held for looking"}));
    EXPECT_THAT(log, ::testing::HasSubstr("Window closed after"));
    EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("[error]")));
}

TEST(WindowPlay, FromTheBootScreenToLevelOneWithKeysAlone) {
    if (!installed("Xvfb") || !installed("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps.sh)";
    const std::string log = play("menu_in_window.sh");
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(in_order(log, {"Scene 'MainMenu' loaded", "Loading scene 'GamePlay'", "interstitial closed",
                               "the mouse pointer is held for looking", "Window closed after"}));
    EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("[error]")));
}

}  // namespace
