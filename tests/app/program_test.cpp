// The axestorm program as a player or developer runs it: command line, preferences store on disk.
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "program_run.hpp"

using ::testing::HasSubstr;

namespace {

using program::run;
using ProgramRun = program::Run;

// Starts the built program as a separate process and judges it by its exit code, its output and
// the files it leaves behind. Each test has a folder of its own, and data_dir passes it to the
// runs that need a store, so what one run writes a later prefs command can read back. The exit
// codes expected are 0 for success, 1 for a scenario that failed and 2 for a command line that was
// refused.
struct ProgramTest : ::testing::Test {
    program::TempFolder folder;
    // Another name for folder.path, not a copy; folder has to be declared above it.
    const std::filesystem::path& dir = folder.path;
    std::string data_dir() const { return "--data-dir " + dir.string(); }
};

// The boot writes the first-run keys; the menu it opens adds the two volumes.
TEST_F(ProgramTest, HeadlessBootWritesTheFirstRunKeysThatPrefsDumpLists) {
    // Four seconds are enough for Boot to hand over to the menu; a run that stopped earlier would
    // lack the two volumes in the dump.
    ProgramRun boot = run("--headless --seconds 4 " + data_dir());
    EXPECT_EQ(boot.exit_code, 0) << boot.output;
    EXPECT_THAT(boot.output, HasSubstr("Scene 'MainMenu' loaded"));
    ProgramRun dump = run("prefs dump " + data_dir());
    EXPECT_EQ(dump.exit_code, 0);
    // An exact comparison: an additional key, another order or a log line on stderr would fail it.
    // Capitals sort before small letters, so unlocked_chars1 comes last.
    EXPECT_EQ(dump.output,
              "Current_char int 1\nMusicSen float 0.5\nSoundSen float 0.5\nTotal_coins int 50\nunlocked_chars1 int 1\n");
}

TEST_F(ProgramTest, GarbageInPlaceOfTheStoreIsMovedAsideAndTheGameStillBoots) {
    std::ofstream(dir / "prefs.db") << "this is not a database, just some words in a file";
    ProgramRun boot = run("--headless --seconds 4 --dev-build " + data_dir());
    EXPECT_EQ(boot.exit_code, 0) << boot.output;
    EXPECT_THAT(boot.output, HasSubstr("prefs.db"));
    EXPECT_THAT(boot.output, HasSubstr("Scene 'MainMenu' loaded"));
    bool kept_aside = false;
    // Only the start of the name is fixed, so the folder is searched for it instead of testing one
    // path.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        kept_aside |= entry.path().filename().string().starts_with("prefs.db.corrupt");
    EXPECT_TRUE(kept_aside);
    // A usable store has taken the place of the damaged one. The balance is 99999 and not the 50
    // of the test above because the boot ran with --dev-build.
    EXPECT_EQ(run("prefs get Total_coins " + data_dir()).output, "99999\n");
}

TEST_F(ProgramTest, PrefsCommandsSetGetAndReset) {
    EXPECT_EQ(run("prefs set Levels int 4 " + data_dir()).exit_code, 0);
    EXPECT_EQ(run("prefs get Levels " + data_dir()).output, "4\n");
    EXPECT_EQ(run("prefs set MusicSen float 0.25 " + data_dir()).exit_code, 0);
    // Only the two keys set here are listed: prefs commands do not write the first-run keys that a
    // boot does.
    EXPECT_EQ(run("prefs dump " + data_dir()).output, "Levels int 4\nMusicSen float 0.25\n");
    EXPECT_EQ(run("prefs reset " + data_dir()).exit_code, 0);
    EXPECT_EQ(run("prefs dump " + data_dir()).output, "");
}

TEST_F(ProgramTest, BadCommandLinesNameTheArgumentAndExitWithTwo) {
    // The last case is well formed as KEY=VALUE and fails on the key itself, so it also asks for a
    // headless run of one frame, which would end soon if the key were accepted.
    struct Case {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--frobnicate", "unknown option '--frobnicate'"},
        {"--seed", "--seed needs a value"},
        {"--seed twelve", "--seed: 'twelve' is not a valid number"},
        {"--platform windows", "unknown platform 'windows'"},
        {"--today 13/01/2026", "--today: '13/01/2026' is not a date"},
        {"--frames -3", "--frames must not be negative"},
        {"--character 2", "--character needs --level"},
        {"--log-level loud", "--log-level: 'loud' is not debug, info, warning or error"},
        {"--ad-setting interstitial_fill", "--ad-setting: 'interstitial_fill' is not KEY=VALUE"},
        {"--headless --frames 1 --ad-setting no_such_key=1", "--ad-setting no_such_key=1: "},
    };
    for (const auto& c : cases) {
        ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.exit_code, 2) << c.arguments;
        EXPECT_THAT(r.output, HasSubstr(c.message)) << c.arguments;
    }
}

TEST_F(ProgramTest, HelpDocumentsEveryOption) {
    ProgramRun help = run("--help");
    EXPECT_EQ(help.exit_code, 0);
    for (const char* option : {"--headless", "--scenario", "--data-dir", "--seed", "--dev-build", "--platform", "--today",
                               "--frames", "--seconds", "--screenshot", "--level", "--character", "--ad-setting", "--log-level", "prefs"})
        EXPECT_THAT(help.output, HasSubstr(option));
}

TEST_F(ProgramTest, AScenarioThatFailsSaysWhichStepAndExitsWithOne) {
    // The boot leaves a balance of 50, so asking for 51 fails on purpose. Steps count from 1: the
    // wait is step 1 and the labelled expectation step 2.
    std::ofstream(dir / "failing.json") << R"({"setup": {"scene": "Boot"}, "steps": [
        {"wait_frames": 1}, {"label": "wrong balance", "expect": {"pref": "Total_coins", "equals": 51}}]})";
    ProgramRun r = run("--scenario " + (dir / "failing.json").string() + " " + data_dir());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_THAT(r.output, HasSubstr("step 2 (wrong balance)"));
    EXPECT_THAT(r.output, HasSubstr("should be equal to 51, is 50"));
}

}  // namespace
