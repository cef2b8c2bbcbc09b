// The scenario runner on small files: malformed steps and setup fail naming the key, and each
// condition of the scenario language fails when it should, with a line that says what was found.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/scenario_runner.hpp"
#include "platform/services/log.hpp"
#include "program_run.hpp"

using ::testing::HasSubstr;

namespace {

// Writes small JSON scenarios to a file, runs them with app::run_scenario inside the test process
// and checks the failure lines, the number of steps run and whether the scenario was aborted. The
// fixture's run does one scenario from a text, and in_level puts a fixed start into the first
// level before the steps it is given. Two kinds of failure matter throughout: an expectation that
// does not hold is noted and the next step still runs, while a malformed step ends the scenario.
// That is why a malformed step stands last wherever it shares a scenario with others.
struct ScenarioRun {
    app::ScenarioResult result;
    std::string output;
    // Joins the failure lines, one per line, for the messages of the assertions; the text is empty
    // when nothing failed.
    std::string failures() const {
        std::string all;
        for (const auto& f : result.failures) all += f + "\n";
        return all;
    }
};

// Keeps the scenario file and the data folder side by side in one temporary folder. The log's echo
// is a setting of the whole process, so what SetUp turns off TearDown must turn on again for the
// tests that follow.
struct ScenarioRunnerTest : ::testing::Test {
    program::TempFolder folder;
    const std::filesystem::path& dir = folder.path;
    void SetUp() override {
        std::filesystem::create_directories(dir / "data");
        platform::log::set_echo(false);
    }
    void TearDown() override { platform::log::set_echo(true); }
    // May be called more than once in a test: the scenario file is overwritten each time, while
    // the data folder is the same one.
    ScenarioRun run(const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the runner opens the file.
        std::ofstream(dir / "scenario.json") << text;
        app::Options options;
        options.mode = app::Mode::scenario;
        options.data_dir = dir / "data";
        // The runner writes its report to the stream it is given, which keeps it out of the test's
        // own output.
        std::ostringstream out;
        ScenarioRun r;
        r.result = app::run_scenario(dir / "scenario.json", options, out);
        r.output = out.str();
        return r;
    }
    // A scenario in the first level, the player standing, with `steps` after that.
    ScenarioRun in_level(const std::string& steps) {
        // These three steps come first, so the first step a test passes in is step 4. Their list
        // ends in a comma: `steps` must hold at least one step and must not end in a comma itself,
        // or the file is not valid JSON.
        return run(R"({"setup": {"scene": "GamePlay", "game_data": {"LevelNo": 1, "CharacterSelected": 1}}, "steps": [
            {"wait_frames": 2}, {"click": "Canvas/TapToStart"},
            {"wait_until": {"active": "Players/Player1"}, "timeout": 4}, )" +
                   steps + "]}");
    }
};

TEST_F(ScenarioRunnerTest, MalformedStepsFailNamingTheStepAndKey) {
    // The wording tells the kinds of fault apart: an absent key "is missing", a value of the wrong
    // type "needs" another, and a value out of range "must" lie within limits that are spelled
    // out. Whole numbers are checked before they are narrowed: -2147483649 is one below the
    // smallest 32-bit value and must be reported as written, not wrapped round. 3000000000 is
    // likewise too large for an int preference. Comparing with a name that was never captured is a
    // malformed step too, not a mere mismatch.
    struct Case {
        const char* step;
        const char* message;
    } cases[] = {
        {R"({"gamepad": {"stick": "leftStick"}})", R"(gamepad "value" is missing)"},
        {R"({"gamepad": {"stick": "leftStick", "value": [0, 2]}})", R"(gamepad "value" y must lie between -1 and 1)"},
        {R"({"gamepad": {"trigger": "rightTrigger", "value": "full"}})", R"(gamepad "value" needs a number)"},
        {R"({"gamepad": {"button": "buttonSouth", "id": 99}})", R"(gamepad "id" must be a whole number from 0 to 15)"},
        {R"({"set_static": {"type": "GameData", "field": "LevelNo"}})", R"(set_static "value" is missing)"},
        {R"({"wait_frames": -2147483649})", R"("wait_frames" must be a whole number from 0 to 5184000, not -2147483649)"},
        {R"({"wait_frames": 5184001})", R"("wait_frames" must be a whole number from 0 to 5184000)"},
        {R"({"wait_frames": 1.5})", R"("wait_frames" needs a whole number)"},
        {R"({"wait_seconds": 1e308})", R"("wait_seconds" must lie between 0 and 86400, not 1e+308)"},
        {R"({"wait_seconds": -1})", R"("wait_seconds" must lie between 0 and 86400)"},
        {R"({"wait_until": {"scene": "MainMenu"}, "timeout": 1e9})", R"("timeout" must lie between 0 and 86400)"},
        {R"({"repeat": 99999999, "steps": []})", R"("repeat" must be a whole number from 0 to 1000000)"},
        {R"({"repeat": 2})", R"("steps" is missing)"},
        {R"({"pointer": {"id": -5, "action": "down", "at": [1, 1]}})", R"(pointer "id" must be a whole number from -1 to 63)"},
        {R"({"pointer": {"action": "wiggle", "at": [1, 1]}})", R"(pointer "action": is down, move or up)"},
        {R"({"pointer": {"action": "down"}})", R"(pointer needs "at" or "object")"},
        {R"({"set_time_scale": -1})", R"("set_time_scale" must lie between 0 and 100)"},
        {R"({"set_active": {"object": "Canvas", "active": "yes"}})", R"(set_active "active" needs true or false)"},
        {R"({"set_pref": {"Total_coins": 3000000000}})", R"(preference 'Total_coins' must be a whole number)"},
        {R"({"call": {"object": "Canvas", "component": "Canvas"}})", R"(call "method" is missing)"},
        {R"({"press": 7})", R"("press" needs a text)"},
        {R"({"mouse_move": [1e300, 0]})", R"("mouse_move" x must lie between)"},
        {R"({"expect": {"active": 3}})", R"("active" needs a text)"},
        {R"({"expect": {"time_scale": "fast"}})", R"("time_scale" needs a number)"},
        {R"({"expect": {"pref": "Total_coins", "equals": 1, "tolerance": -1}})", R"("tolerance" must lie between 0)"},
        {R"({"expect": {"time": {"between": [5, 1]}}})", R"("between" needs low <= high)"},
        {R"({"expect": {"all": {"scene": "Boot"}}})", R"("all": needs an array of conditions)"},
        {R"({"set_field": {"object": "Canvas", "component": "Canvas", "field": "enabled"}})", R"(set_field "value" is missing)"},
        {R"({"spawn": {"template": "NoSuchThing"}})", R"(spawn "template": )"},
        {R"({"spawn": {"template": "TankWreck", "position": [0, 0]}})", R"(spawn "position" needs [x, y, z])"},
        {R"({"capture": "x", "of": {"active": "Canvas"}})", R"(capture "of" needs a value condition)"},
        {R"({"expect": {"pref": "Total_coins", "equals": {"captured": "never"}}})", R"(nothing was captured as 'never')"},
    };
    for (const auto& c : cases) {
        // The step under test becomes step 2, between a wait that works and an expectation that
        // cannot hold. If the runner carried on after the malformed step, the last one would add a
        // second failure and the count below would show it.
        ScenarioRun r = run(std::string(R"({"setup": {"scene": "Boot"}, "steps": [{"wait_frames": 1}, )") + c.step +
                            R"(, {"label": "not reached", "expect": {"scene": "Nowhere"}}]})");
        // Has to be an ASSERT because failures[0] is read below; it also means that the first case
        // with another count ends the whole table.
        ASSERT_EQ(r.result.failures.size(), 1u) << c.step << "\n" << r.failures();
        EXPECT_TRUE(r.result.aborted) << c.step;
        EXPECT_THAT(r.result.failures[0], HasSubstr("step 2 at frame")) << c.step;
        EXPECT_THAT(r.result.failures[0], HasSubstr(c.message)) << c.step;
    }
}

TEST_F(ScenarioRunnerTest, AnExpectationFailingEveryRoundStopsTheScenarioAtAThousandLines) {
    // Each round adds one failure, so 5000 rounds would give 5000 lines if nothing stopped them.
    ScenarioRun r = run(R"({"setup": {"scene": "Boot"}, "steps": [
        {"repeat": 5000, "steps": [{"expect": {"scene": "Nowhere"}}]}, {"wait_frames": 1}]})");
    ASSERT_EQ(r.result.failures.size(), 1000u);
    EXPECT_TRUE(r.result.aborted);
    // Rounds count from 1, and with one failing step in each the thousandth line comes from round
    // 1000.
    EXPECT_THAT(r.result.failures.back(), HasSubstr("round 1000, step 1"));
    // The note about stopping is added to the last failure and is not a line of its own, which
    // keeps the total at exactly 1000.
    EXPECT_THAT(r.result.failures.back(), HasSubstr("(and the scenario stops: 1000 failures)"));
    // Counts steps of the outer list that were started: the whole repeat is one, its rounds add
    // nothing, and the wait after it is not reached.
    EXPECT_EQ(r.result.steps_run, 1);
}

TEST_F(ScenarioRunnerTest, MalformedSetupIsRefusedNamingTheKey) {
    // Values are not converted to fit: 1 is no substitute for true, and 2.5 is refused for a
    // preference marked as int instead of being cut to 2. A misspelt key such as keep_pref is an
    // error, so a setup cannot silently lose one of its settings.
    struct Case {
        const char* setup;
        const char* message;
    } cases[] = {
        {R"({"frame_time": 0})", R"(setup "frame_time" must lie between 0.001 and 1)"},
        {R"({"frame_time": "fast"})", R"(setup "frame_time" needs a number)"},
        {R"({"seed": -1})", R"(setup "seed" must be a whole number from 0)"},
        {R"({"dev_build": 1})", R"(setup "dev_build" needs true or false)"},
        {R"({"load_step": 2})", R"(setup "load_step" must lie between)"},
        {R"({"platform": "amiga"})", R"(setup "platform": unknown platform 'amiga')"},
        {R"({"today": "yesterday"})", R"(setup "today": not a date)"},
        {R"({"prefs": [1]})", R"(setup "prefs" needs a JSON object)"},
        {R"({"statics": {"GameData": 2}})", R"(setup.statics "GameData" needs a JSON object)"},
        {R"({"scene": 5})", R"(setup "scene" needs a text)"},
        {R"({"keep_pref": true})", R"(setup: unknown key "keep_pref")"},
        {R"({"prefs": {"Total_coins": {"int": 2.5}}})", R"(preference 'Total_coins' needs a whole number)"},
    };
    for (const auto& c : cases) {
        // The one step is valid, so a failure can only come from the setup.
        ScenarioRun r = run(std::string(R"({"setup": )") + c.setup + R"(, "steps": [{"wait_frames": 1}]})");
        ASSERT_EQ(r.result.failures.size(), 1u) << c.setup << "\n" << r.failures();
        // The setup is checked before the steps begin, so not even the wait has run.
        EXPECT_EQ(r.result.steps_run, 0) << c.setup;
        EXPECT_THAT(r.result.failures[0], HasSubstr(c.message)) << c.setup;
    }
}

// Each new condition once where it holds and once where it does not, in one level run.
TEST_F(ScenarioRunnerTest, LevelConditionsHoldAndFailAsTheGameIs) {
    // Angles are compared by direction, not by number: the camera's rotation is [12, 0, 0], and
    // 372 is 12 plus a full turn, -360 is a full turn back to 0, and 0.0001 lies within the
    // tolerance of 0.001. The next check asks for 10 with a tolerance of 1 and fails, being 2
    // degrees off. The unknown "read" comes last because it ends the scenario.
    ScenarioRun r = in_level(R"(
        {"expect": {"transform": {"object": "Players/Player1"}, "equals": [0, 0, 0], "tolerance": 0.01}},
        {"label": "position", "expect": {"transform": {"object": "Players/Player1"}, "equals": [0, 0, 3]}},
        {"expect": {"transform": {"object": "GameplayCamera", "read": "rotation"}, "equals": [372, -360, 0.0001], "tolerance": 0.001}},
        {"label": "rotation", "expect": {"transform": {"object": "GameplayCamera", "read": "rotation"}, "equals": [10, 0, 0], "tolerance": 1}},
        {"expect": {"transform": {"object": "Players/Player1", "read": "forward"}, "equals": [0, 0, 1]}},
        {"label": "read", "expect": {"transform": {"object": "Players/Player1", "read": "up"}, "equals": [0, 1, 0]}}
    )");
    // Three steps from in_level and six from here; the malformed last step is counted although it
    // ended the run.
    EXPECT_EQ(r.result.steps_run, 9) << r.failures();
    ASSERT_EQ(r.result.failures.size(), 3u) << r.failures();
    // The second step of this list, after the three that in_level adds, hence number 5.
    EXPECT_THAT(r.result.failures[0], HasSubstr("step 5 (position)"));
    EXPECT_THAT(r.result.failures[0], HasSubstr("the position of 'Players/Player1' should be equal to [0, 0, 3], is [0, 0, 0]"));
    EXPECT_THAT(r.result.failures[1], HasSubstr("the rotation of 'GameplayCamera' should be equal to [10, 0, 0], is [12, 0, 0]"));
    EXPECT_THAT(r.result.failures[2], HasSubstr(R"(transform "read": 'up' is none of position)"));
}

TEST_F(ScenarioRunnerTest, AnimatorConditionsReadParametersTriggersAndStates) {
    // "trigger" compares how many times a trigger has fired, so throw is first checked to be 0 and
    // is 1 after the gamepad's trigger was held for three frames and released. The five frames
    // after that let the animator enter Throw. The steps without a label must hold, and the five
    // with one must fail in this order.
    ScenarioRun r = in_level(R"(
        {"expect": {"animator": {"object": "Players/Player1", "state": "Locomotion"}}},
        {"expect": {"animator": {"object": "Players/Player1", "trigger": "throw"}, "equals": 0}},
        {"gamepad": {"trigger": "rightTrigger", "value": 1}}, {"wait_frames": 3}, {"gamepad": {"trigger": "rightTrigger", "value": 0}},
        {"wait_frames": 5},
        {"expect": {"animator": {"object": "Players/Player1", "trigger": "throw"}, "equals": 1}},
        {"expect": {"animator": {"object": "Players/Player1", "state": "Throw", "layer": 0}}},
        {"expect": {"animator": {"object": "Players/Player1", "parameter": "Grounded"}, "equals": true}},
        {"label": "state", "expect": {"animator": {"object": "Players/Player1", "state": "Locomotion"}}},
        {"label": "count", "expect": {"animator": {"object": "Players/Player1", "trigger": "Punch"}, "at_least": 1}},
        {"label": "speed", "expect": {"animator": {"object": "Players/Player1", "parameter": "Speed"}, "at_least": 1}},
        {"label": "carry layer", "expect": {"animator": {"object": "Players/Player1", "state": "Throw", "layer": 1}}},
        {"label": "layer", "expect": {"animator": {"object": "Players/Player1", "state": "Throw", "layer": 2}}}
    )");
    ASSERT_EQ(r.result.failures.size(), 5u) << r.failures();
    // The step named no layer, and the message shows that layer 0 was used.
    EXPECT_THAT(r.result.failures[0], HasSubstr("layer 0 of the Animator on 'Players/Player1' is in state 'Throw', not 'Locomotion'"));
    EXPECT_THAT(r.result.failures[1], HasSubstr("the times trigger 'Punch' fired on 'Players/Player1' should be at least 1, is 0"));
    EXPECT_THAT(r.result.failures[2], HasSubstr("parameter 'Speed' of the Animator on 'Players/Player1' should be at least 1, is 0"));
    // Layers are looked at separately: layer 0 is in Throw at this point while layer 1 is in
    // Carrying.
    EXPECT_THAT(r.result.failures[3], HasSubstr("layer 1 of the Animator on 'Players/Player1' is in state 'Carrying', not 'Throw'"));
    // This animator has layers 0 and 1, so asking for 2 is a malformed step and not a state that
    // differs.
    EXPECT_THAT(r.result.failures[4], HasSubstr(R"(animator "layer" must be a whole number from 0 to 1, not 2)"));

    // The condition asks for 0 on purpose: if an unknown parameter were read as zero, the misspelt
    // name would pass unnoticed.
    ScenarioRun unknown = in_level(R"({"expect": {"animator": {"object": "Players/Player1", "parameter": "Sped"}, "equals": 0}})");
    ASSERT_EQ(unknown.result.failures.size(), 1u) << unknown.failures();
    EXPECT_THAT(unknown.result.failures[0], HasSubstr("the Animator on 'Players/Player1' has no parameter 'Sped'"));
    // Speed does exist, as the check above shows, but as a parameter that is not a trigger; it
    // must be refused and not reported as fired 0 times.
    ScenarioRun not_trigger = in_level(R"({"expect": {"animator": {"object": "Players/Player1", "trigger": "Speed"}, "equals": 0}})");
    ASSERT_EQ(not_trigger.result.failures.size(), 1u) << not_trigger.failures();
    EXPECT_THAT(not_trigger.result.failures[0], HasSubstr(R"(animator "trigger": 'Speed' of controller)"));
}

TEST_F(ScenarioRunnerTest, SetFieldAndReferenceEquality) {
    // The first check shows the rig following Player1, so the failure of "moved" proves that
    // set_field changed the reference. A "ref" names an object, yet it also matches a field that
    // holds a component on that object, as _ingamegui does. Asking for a reference where the field
    // holds true or false is malformed, so that step is last.
    ScenarioRun r = in_level(R"(
        {"expect": {"field": {"object": "CameraRig", "component": "FreeLookCamera", "field": "follow"}, "equals": {"ref": "Players/Player1/CameraTarget"}}},
        {"set_field": {"object": "CameraRig", "component": "FreeLookCamera", "field": "follow", "value": {"ref": "Players/Player2/CameraTarget"}}},
        {"label": "moved", "expect": {"field": {"object": "CameraRig", "component": "FreeLookCamera", "field": "follow"}, "equals": {"ref": "Players/Player1/CameraTarget"}}},
        {"expect": {"field": {"object": "GameManager", "component": "GameManager", "field": "_ingamegui"}, "equals": {"ref": "InGameUiHandler"}}},
        {"label": "component", "expect": {"field": {"object": "GameManager", "component": "GameManager", "field": "_ingamegui"}, "equals": {"ref": "CameraRig"}}},
        {"set_field": {"object": "CameraRig", "component": "FreeLookCamera", "field": "enabled", "value": false}},
        {"expect": {"field": {"object": "CameraRig", "component": "FreeLookCamera", "field": "enabled"}, "equals": false}},
        {"label": "not a reference", "expect": {"field": {"object": "CameraRig", "component": "FreeLookCamera", "field": "enabled"}, "equals": {"ref": "CameraRig"}}}
    )");
    ASSERT_EQ(r.result.failures.size(), 3u) << r.failures();
    EXPECT_THAT(r.result.failures[0], HasSubstr("should be a reference to 'Players/Player1/CameraTarget', is 'Players/Player2/CameraTarget'"));
    // A field that holds a component is reported as the component's type and the object it is on,
    // while the camera's target above is given by its path alone.
    EXPECT_THAT(r.result.failures[1], HasSubstr("should be a reference to 'CameraRig', is InGameUiHandler on 'InGameUiHandler'"));
    EXPECT_THAT(r.result.failures[2], HasSubstr(R"("equals": {"ref"} compares a reference)"));

    // Needs a scenario of its own, since the one above was already ended by its last step. A
    // number cannot be stored in a field that holds a reference, and the message names the
    // component and the field.
    ScenarioRun bad = in_level(R"({"set_field": {"object": "CameraRig", "component": "FreeLookCamera", "field": "follow", "value": 3}})");
    ASSERT_EQ(bad.result.failures.size(), 1u) << bad.failures();
    EXPECT_THAT(bad.result.failures[0], HasSubstr(R"(set_field "value": FreeLookCamera.follow)"));
}

TEST_F(ScenarioRunnerTest, SpawnDistanceAndCapturedValues) {
    // The longer raw string delimiter is needed because (Clone)" contains the two characters that
    // would end a plain raw string. The player stands at the origin, so a wreck at [3, 0, 4] is 5
    // away, the root of 9 + 16. Captures keep a vector or a number for later steps: "far" compares
    // a distance of 9 with the captured 5, and "moved" compares the player's position with the
    // wreck's.
    ScenarioRun r = in_level(R"json(
        {"spawn": {"template": "TankWreck", "position": [3, 0, 4], "parent": "Env"}},
        {"wait_frames": 1},
        {"expect": {"exists": "Env/TankWreck(Clone)"}},
        {"expect": {"distance": {"from": "Players/Player1", "to": "Env/TankWreck(Clone)"}, "equals": 5, "tolerance": 0.001}},
        {"expect": {"distance": {"from": "Players/Player1", "to": [0, 0, 2]}, "between": [1.99, 2.01]}},
        {"capture": "wreck", "of": {"transform": {"object": "Env/TankWreck(Clone)"}}},
        {"capture": "gap", "of": {"distance": {"from": "Players/Player1", "to": "Env/TankWreck(Clone)"}}},
        {"expect": {"transform": {"object": "Env/TankWreck(Clone)"}, "equals": {"captured": "wreck"}}},
        {"label": "far", "expect": {"distance": {"from": "Players/Player1", "to": [0, 0, 9]}, "at_most": {"captured": "gap"}}},
        {"label": "moved", "expect": {"transform": {"object": "Players/Player1"}, "equals": {"captured": "wreck"}}}
    )json");
    ASSERT_EQ(r.result.failures.size(), 2u) << r.failures();
    // The message prints the captured value itself, 5, and not the name it was stored under.
    EXPECT_THAT(r.result.failures[0], HasSubstr("the distance from 'Players/Player1' to [0, 0, 9] should be at most 5, is 9"));
    EXPECT_THAT(r.result.failures[1], HasSubstr("should be equal to [3, 0, 4], is [0, 0, 0]"));
}

TEST_F(ScenarioRunnerTest, PrefsKeysListsTheStoreExactlyUnlessOnlyIsOff) {
    // The type of a preference follows from its JSON value: 5 becomes an int, 0.5 a float and "x"
    // a string. There is no wait before the checks, so they see just these three keys and not yet
    // the ones the boot scene writes. With "only" set to false, keys that are not listed are
    // allowed.
    ScenarioRun r = run(R"({"setup": {"scene": "Boot", "prefs": {"Total_coins": 5, "MusicSen": 0.5, "Name": "x"}}, "steps": [
        {"expect": {"prefs_keys": {"Total_coins": "int", "MusicSen": "float", "Name": "string"}}},
        {"expect": {"prefs_keys": {"Total_coins": "int"}, "only": false}},
        {"label": "exact", "expect": {"prefs_keys": {"Total_coins": "int", "MusicSen": "int", "Levels": "int"}}},
        {"label": "type", "expect": {"prefs_keys": {"Total_coins": "integer"}}}]})");
    ASSERT_EQ(r.result.failures.size(), 2u) << r.failures();
    // One line gathers the three kinds of difference: a key that is absent, one of another type
    // and one that was not listed.
    EXPECT_THAT(r.result.failures[0], HasSubstr("the store's keys differ: 'Levels' is absent; 'MusicSen' is float, not int; "
                                                "'Name' (string) should not be there"));
    EXPECT_THAT(r.result.failures[1], HasSubstr(R"(prefs_keys "Total_coins": 'integer' is none of int, float, string)"));
}

// "equals" given with "at_least", "at_most" or "between" does not stand in for them: all must hold.
TEST_F(ScenarioRunnerTest, EveryComparisonGivenMustHold) {
    // The balance is 5, so "both" meets its "equals" but not its "at_most" of 4 and must fail. In
    // "bound" the "equals" holds as well, yet the unusable "at_least" is still reported and not
    // skipped.
    ScenarioRun r = run(R"({"setup": {"scene": "Boot", "prefs": {"Total_coins": 5}}, "steps": [
        {"expect": {"pref": "Total_coins", "equals": 5, "between": [1, 9]}},
        {"label": "both", "expect": {"pref": "Total_coins", "equals": 5, "at_most": 4}},
        {"label": "bound", "expect": {"pref": "Total_coins", "equals": 5, "at_least": "x"}}]})");
    ASSERT_EQ(r.result.failures.size(), 2u) << r.failures();
    // Both comparisons appear in the message, including the one that held, so the reader sees
    // everything that was asked for.
    EXPECT_THAT(r.result.failures[0],
                HasSubstr("step 2 (both) at frame 0: preference 'Total_coins' should be equal to 5 and at most 4, is 5"));
    EXPECT_THAT(r.result.failures[1], HasSubstr(R"(step 3 (bound) at frame 0: "at_least" needs a number)"));
}

TEST_F(ScenarioRunnerTest, LogConditionsSeeLinesFromBeforeTheScenarioStarted) {
    // Written by the test process before run_scenario is called, so the runner can only find it if
    // it also takes in lines logged earlier. The process number keeps the text from matching a
    // line of another run.
    platform::log::warning("a line written before the scenario, number {}", ::getpid());
    // Has to spell out the same text as the line logged above. It goes into the JSON below without
    // escaping, which works because it has no quotes or backslashes.
    std::string text = "a line written before the scenario, number " + std::to_string(::getpid());
    ScenarioRun r = run(R"({"setup": {"scene": "Boot"}, "steps": [
        {"expect": {"log_count": ")" + text + R"(", "equals": 1}},
        {"expect": {"log": ")" + text + R"("}},
        {"label": "absent", "expect": {"log": "a line nobody writes"}}]})");
    ASSERT_EQ(r.result.failures.size(), 1u) << r.failures();
    // A missing log line is reported together with the latest lines of the log, to show what was
    // written instead; the text after the colon varies, so only the beginning is matched.
    EXPECT_THAT(r.result.failures[0], HasSubstr(R"(no log line contains "a line nobody writes"; the last lines were: |)"));
}

}  // namespace
