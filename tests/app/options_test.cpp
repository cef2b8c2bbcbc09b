// The command line: what each option means, which values it takes, and what a bad one says.
#include "app/options.hpp"

#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "program_run.hpp"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Checks the command line at two levels: the Options tests call app::parse_options inside the test
// process, and the ProgramOptions tests start the built program to see its exit code and output.
// Most faults sit in tables of a command line and its message, which usage_error makes comparable
// by turning the thrown error into a text. The parser looks into the --game-data folder while
// parsing, so the tests that need an accepted one use the installed folder.
const std::string installed_data = AXESTORM_DATA_DIR;

// Splits on white space with no quoting, so a value in these tests cannot hold a space. The list
// has no program name in front, and an empty line gives an empty list. A UsageError passes through
// to the caller.
app::Options parse(const std::string& command_line) {
    std::istringstream words(command_line);
    std::vector<std::string> args;
    for (std::string word; words >> word;) args.push_back(word);
    return app::parse_options(args);
}

// Catches UsageError alone; another exception would fail the test. A line that parses gives
// "(accepted)", which equals none of the expected messages, so a fault the parser overlooks shows
// up in the comparison.
std::string usage_error(const std::string& command_line) {
    try {
        parse(command_line);
    } catch (const app::UsageError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(Options, EveryOptionSetsItsField) {
    // The values differ from the defaults checked in the next test (seed 42 against 1, iphone
    // against desktop, warning against info), so a field the parser left alone would be noticed.
    // The date is a leap day, which a date check must let through.
    app::Options o = parse(
        "--headless --data-dir /tmp/d --seed 42 --dev-build --platform iphone --today 02/29/2024 --frames 7 "
        "--seconds 2.5 --screenshot shot.png --ad-setting interstitial_fill=false --ad-setting rewarded_watched=false "
        "--level 2 --character 2 --log-level warning --game-data " +
        installed_data);
    EXPECT_EQ(o.mode, app::Mode::headless);
    EXPECT_EQ(o.data_dir, "/tmp/d");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.dev_build);
    EXPECT_EQ(o.platform, platform::RuntimePlatform::iphone);
    EXPECT_EQ(o.today, "02/29/2024");
    EXPECT_EQ(o.frames, 7);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.screenshot, std::filesystem::path("shot.png"));
    // A repeated --ad-setting adds to the list in the order given, while a repeated --seed
    // replaces the earlier value.
    EXPECT_THAT(o.ad_settings, ElementsAre("interstitial_fill=false", "rewarded_watched=false"));
    EXPECT_EQ(o.level, 2);
    EXPECT_EQ(o.character, 2);
    EXPECT_EQ(o.log_level, platform::log::Level::warning);
    EXPECT_EQ(o.game_data, std::filesystem::path(installed_data));
}

TEST(Options, DefaultsAndModes) {
    app::Options none = parse("");
    EXPECT_EQ(none.mode, app::Mode::window);
    EXPECT_EQ(none.seed, 1u);
    EXPECT_EQ(none.platform, platform::RuntimePlatform::desktop) << "this is a desktop build";
    // Five fields are tested as one condition, so a failure here says that one of them is set but
    // not which.
    EXPECT_FALSE(none.frames || none.seconds || none.level || none.character || none.screenshot);
    EXPECT_TRUE(none.game_data.empty());
    EXPECT_EQ(none.log_level, platform::log::Level::info);

    // The two orders together show that --scenario decides the mode wherever --headless stands.
    EXPECT_EQ(parse("--scenario a.json --headless").mode, app::Mode::scenario);
    EXPECT_EQ(parse("--headless --scenario a.json").scenario, "a.json");
    // Help wins over everything else on the line, even a fault.
    EXPECT_EQ(parse("--headless --frobnicate --help").mode, app::Mode::help);
    EXPECT_EQ(parse("-h").mode, app::Mode::help);
}

TEST(Options, ValuesMayBeJoinedWithEqualsAndTheLastOfARepeatedOptionCounts) {
    // The joined and the separate form count as the same option: --seed 3 followed by --seed=9
    // leaves 9.
    app::Options o = parse("--frames=5 --seed 3 --seed=9 --game-data=" + installed_data);
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.game_data, std::filesystem::path(installed_data));
}

TEST(Options, TheEdgesOfEachRangeAreAccepted) {
    EXPECT_EQ(parse("--seconds 0").seconds, 0.0);
    // Comparing with the constant ties the number a user types to the parser's limit; changing the
    // limit means changing this line, the messages below and the ranges in the help test.
    EXPECT_EQ(parse("--seconds 86400").seconds, app::max_run_seconds);
    EXPECT_EQ(parse("--seconds 1e-999").seconds, 0.0);  // too small for a double: no time at all, not too long
    EXPECT_EQ(parse("--frames 0").frames, 0);
    EXPECT_EQ(parse("--frames 5184000").frames, app::max_run_frames);
    EXPECT_EQ(parse("--seed 0").seed, 0u);
    // The largest value of 64 unsigned bits; the next number up, ending in 616, is refused in the
    // table below.
    EXPECT_EQ(parse("--seed 18446744073709551615").seed, 18446744073709551615u);
    // Both options are on the line because --character is refused without --level.
    EXPECT_EQ(parse("--level 1000 --character 1000").character, app::max_level_or_character);
}

TEST(Options, BadValuesNameTheOptionAndTheValue) {
    // A number too big for its type must still get the range message: 99999999999 does not fit in
    // 32 bits, yet --frames answers "at most 5184000" and not "not a valid number". In the same
    // way 1e999 overflows a double and counts as too long, while a literal inf is refused as not
    // finite. The date 13/01/2026 fails because the month comes first.
    struct Case {
        const char* command_line;
        // Compared in full, so a new wording in the parser has to be repeated here;
        // program_test.cpp matches parts of several of the same messages.
        const char* message;
    } cases[] = {
        {"--seconds inf", "--seconds must be a finite number of seconds (given: inf)"},
        {"--seconds nan", "--seconds must be a finite number of seconds (given: nan)"},
        {"--seconds 1e999", "--seconds must be at most 86400 (a day; given: 1e999)"},
        {"--seconds 86400.5", "--seconds must be at most 86400 (a day; given: 86400.5)"},
        {"--seconds -1", "--seconds must not be negative (given: -1)"},
        {"--seconds ten", "--seconds: 'ten' is not a valid number"},
        {"--seconds 10s", "--seconds: '10s' is not a valid number"},
        {"--frames -3", "--frames must not be negative (given: -3)"},
        {"--frames 5184001", "--frames must be at most 5184000 (given: 5184001)"},
        {"--frames 99999999999", "--frames must be at most 5184000 (given: 99999999999)"},
        {"--frames 1.5", "--frames: '1.5' is not a valid number"},
        {"--seed -1", "--seed must not be negative (given: -1)"},
        {"--seed 18446744073709551616", "--seed must be at most 18446744073709551615 (given: 18446744073709551616)"},
        {"--seed twelve", "--seed: 'twelve' is not a valid number"},
        {"--level 0", "--level must be 1 or more (given: 0)"},
        {"--level -99999999999", "--level must be 1 or more (given: -99999999999)"},
        {"--level 1001", "--level must be at most 1000 (given: 1001)"},
        {"--level 1 --character 0", "--character must be 1 or more (given: 0)"},
        {"--level 1 --character 1001", "--character must be at most 1000 (given: 1001)"},
        {"--character 2", "--character needs --level"},
        {"--platform windows", "--platform: unknown platform 'windows' (expected android, iphone or desktop)"},
        {"--today 13/01/2026", "--today: '13/01/2026' is not a date in the form MM/dd/yyyy"},
        {"--log-level loud", "--log-level: 'loud' is not debug, info, warning or error"},
        {"--ad-setting fill=1 --ad-setting interstitial_fill", "--ad-setting: 'interstitial_fill' is not KEY=VALUE"},
        {"--game-data /no/such/folder", "--game-data: the data folder '/no/such/folder' does not exist"},
    };
    // usage_error returns a std::string, so EXPECT_EQ compares the characters and not two
    // pointers.
    for (const auto& c : cases) EXPECT_EQ(usage_error(c.command_line), c.message) << c.command_line;
}

TEST(Options, MissingValuesAndUnknownArguments) {
    // An empty joined value, as in --data-dir=, counts as missing. After a bare -- the words are
    // no longer read as options, so --frames is reported there as an unexpected argument. A plain
    // word such as demo has a place only after prefs, and an unknown option is refused there too.
    struct Case {
        const char* command_line;
        const char* message;
    } cases[] = {
        {"--seed", "--seed needs a value"},
        {"--seed --frames 3", "--seed needs a value"},  // the next option is not taken as the seed
        {"--frames 3 --frames", "--frames needs a value"},
        {"--data-dir= --headless", "--data-dir needs a value"},
        {"--frobnicate", "unknown option '--frobnicate'"},
        {"--headless demo", "unexpected argument 'demo'"},
        {"prefs dump --frobnicate", "unknown option '--frobnicate'"},
        {"--headless -- --frames", "unexpected argument '--frames'"},
    };
    for (const auto& c : cases) EXPECT_EQ(usage_error(c.command_line), c.message) << c.command_line;
}

TEST(Options, GameDataMustHoldTheSceneList) {
    program::TempFolder folder;
    EXPECT_EQ(usage_error("--game-data " + folder.path.string()),
              "--game-data: the data folder '" + folder.path.string() + "' has no scene list scenes/build.json");
    // create_directories makes build.json itself a directory, so a check that the path merely
    // exists would wrongly accept this folder.
    std::filesystem::create_directories(folder.path / "scenes" / "build.json");  // a folder, not the file
    EXPECT_THAT(usage_error("--game-data " + folder.path.string()), HasSubstr("has no scene list scenes/build.json"));
}

TEST(Options, PrefsTakesItsOwnWordsWithCommonOptionsAfterThem) {
    // The -5 starts with a dash but stays a word of the prefs command, as the value to store;
    // --data-dir is known as an option and ends up in its own field.
    app::Options o = parse("prefs set Total_coins int -5 --data-dir /tmp/d --seed 3");
    EXPECT_EQ(o.mode, app::Mode::prefs);
    EXPECT_THAT(o.prefs_args, ElementsAre("set", "Total_coins", "int", "-5"));
    EXPECT_EQ(o.data_dir, "/tmp/d");
    EXPECT_EQ(o.seed, 3u);

    // Common options may also stand before prefs; they are taken out and only dump remains.
    EXPECT_THAT(parse("--data-dir /tmp/d prefs dump").prefs_args, ElementsAre("dump"));
    // The bare -- is dropped and the word after it is kept as it stands, which is how a text
    // starting with dashes can be stored.
    EXPECT_THAT(parse("prefs set Name string -- --not-an-option").prefs_args,
                ElementsAre("set", "Name", "string", "--not-an-option"));
    EXPECT_EQ(parse("prefs dump --help").mode, app::Mode::help);
}

TEST(Options, HelpListsEveryOptionWithItsRange) {
    std::string help = app::usage_text();
    for (const char* option : {"--headless", "--scenario", "--data-dir", "--game-data", "--seed", "--dev-build",
                               "--platform", "--today", "--frames", "--seconds", "--screenshot", "--level",
                               "--character", "--ad-setting", "--log-level", "--help", "prefs"})
        EXPECT_THAT(help, HasSubstr(option));
    // The limits are written out here, so the help text cannot drift from the ranges the parser
    // tests use without a failure.
    EXPECT_THAT(help, HasSubstr("0 to 5184000"));
    EXPECT_THAT(help, HasSubstr("0 to 86400"));
    EXPECT_THAT(help, HasSubstr(installed_data));
}

// The program itself: a bad run length used to run no frames and exit 0.
TEST(ProgramOptions, AnEndlessOrOutOfRangeRunIsAUsageError) {
    // Even if a bad line were accepted, the run would write to this folder and not to the player's
    // store.
    program::TempFolder data;
    struct Case {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--headless --seconds inf", "axestorm: --seconds must be a finite number of seconds (given: inf)"},
        {"--headless --seconds 1e300", "axestorm: --seconds must be at most 86400"},
        {"--headless --frames 9999999999", "axestorm: --frames must be at most 5184000"},
    };
    for (const auto& c : cases) {
        // The std::string is needed: two C strings cannot be joined with +.
        program::Run r = program::run(std::string(c.arguments) + " --data-dir " + data.path.string());
        EXPECT_EQ(r.exit_code, 2) << c.arguments;
        EXPECT_THAT(r.output, HasSubstr(c.message)) << c.arguments;
        // The usage text is expected in addition to the error line, in the same collected output.
        EXPECT_THAT(r.output, HasSubstr("Usage: axestorm")) << c.arguments;
    }
}

TEST(ProgramOptions, ALevelOrCharacterTheLevelSceneDoesNotHaveIsAUsageError) {
    program::TempFolder data;
    // Starts with a space so that it can be appended straight to the options of each run.
    const std::string common = " --headless --frames 2 --data-dir " + data.path.string();
    // 50 lies within the 1 to 1000 that the parser accepts, so this refusal can come only once the
    // level scene is known; it is still a usage error with exit code 2. The same holds for
    // character 9 below.
    program::Run level = program::run("--level 50" + common);
    EXPECT_EQ(level.exit_code, 2) << level.output;
    EXPECT_THAT(level.output, HasSubstr("--level 50: the level scene has no such level"));
    program::Run character = program::run("--level 1 --character 9" + common);
    EXPECT_EQ(character.exit_code, 2) << character.output;
    EXPECT_THAT(character.output, HasSubstr("--character 9: the level scene has no such character"));
    // The counterpart to the refusals: a level and a character that do exist must start the level
    // scene, so the check is not simply turning down everything above 1.
    program::Run fine = program::run("--level 3 --character 2" + common);
    EXPECT_EQ(fine.exit_code, 0) << fine.output;
    EXPECT_THAT(fine.output, HasSubstr("Scene 'GamePlay' loaded"));
}

TEST(ProgramOptions, PrefsWorksWithCommonOptionsAfterItsWords) {
    program::TempFolder data;
    const std::string dir = " --data-dir " + data.path.string();
    EXPECT_EQ(program::run("prefs set Total_coins int -5" + dir + " --log-level error").exit_code, 0);
    // A second process reads the value back, so it must have reached the store on disk. The output
    // also holds stderr, so a stray log line would break this exact comparison.
    EXPECT_EQ(program::run("prefs get Total_coins" + dir).output, "-5\n");
}

}  // namespace
