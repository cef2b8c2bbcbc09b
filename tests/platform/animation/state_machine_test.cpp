// Parameters, transitions (conditions, triggers, exit times), blends and the animator's clock.
#include <gmock/gmock.h>

#include "animation_fixture.hpp"
#include "platform/animation/animation_system.hpp"

using namespace platform;
using namespace platform::animation;
using ::testing::HasSubstr;

namespace {

// Idle (looping 1 s) --Punch--> Attack (0.5 s) --exit 1--> Idle; a second Punch transition to
// Other must never be taken by the same trigger.
const char* trigger_graph = R"({
  "parameters": [{"name": "Punch", "type": "trigger"}, {"name": "Go", "type": "bool"}],
  "clips": {"Loop": {"length": 1, "loop": true}, "Once": {"length": 0.5}},
  "layers": [{"states": [
    {"name": "Idle", "clip": "Loop", "transitions": [
      {"to": "Attack", "conditions": [{"parameter": "Punch"}]},
      {"to": "Other", "conditions": [{"parameter": "Punch"}]}]},
    {"name": "Attack", "clip": "Once", "transitions": [{"to": "Idle", "exit_time": 1}]},
    {"name": "Other", "clip": "Loop"}]}]
})";

// Adds nothing to the shared fixture. The tests run in frames of 0.1 s, and the first frame enters
// the default state at time 0, so n frames show n - 1 steps of clip time.
class StateMachineTest : public test::AnimationTest {};

TEST_F(StateMachineTest, ParametersReadBackByNameAndByHash) {
    auto& a = make_character(R"({
      "parameters": [{"name": "Speed", "type": "float", "default": 1.5}, {"name": "Grounded", "type": "bool", "default": true},
                     {"name": "AttackType", "type": "int", "default": 2}],
      "layers": [{"states": [{"name": "Idle"}]}]})");
    // The hash is fixed by the name alone, so it is the same in every run.
    EXPECT_EQ(Animator::string_to_hash("Speed"), 174817312);
    int speed = Animator::string_to_hash("Speed");
    EXPECT_FLOAT_EQ(a.get_float(speed), 1.5f);
    EXPECT_TRUE(a.get_bool("Grounded"));
    EXPECT_EQ(a.get_integer("AttackType"), 2);

    // One value is set by name or hash and read back by the other, which shows that both reach the
    // same parameter. The two frames in between check that an update leaves set values alone.
    a.set_float(speed, 3.25f);
    a.set_bool("Grounded", false);
    a.set_integer(Animator::string_to_hash("AttackType"), 1);
    frames(2);
    EXPECT_FLOAT_EQ(a.get_float("Speed"), 3.25f);
    EXPECT_FALSE(a.get_bool(Animator::string_to_hash("Grounded")));
    EXPECT_EQ(a.get_integer("AttackType"), 1);
    EXPECT_TRUE(a.is_parameter("Speed"));
    EXPECT_FALSE(a.is_parameter("speed"));
}

// Four bad calls give three warnings, because the second call on Missing is silent. The mistyped
// call must not touch the value either, so Speed still reads its initial 0.
TEST_F(StateMachineTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
    auto& a = make_character(R"({"parameters": [{"name": "Speed", "type": "float"}], "layers": [{"states": [{"name": "Idle"}]}]})");
    test::LogWatch log;
    a.set_bool("Missing", true);
    // Only the hash is passed, yet the warning is expected to contain the name, so the name behind
    // a hash has to stay retrievable.
    a.set_float(Animator::string_to_hash("AlsoMissing"), 1);
    a.set_bool("Speed", true);
    a.set_bool("Missing", true);  // warned once per parameter
    EXPECT_FLOAT_EQ(a.get_float("Speed"), 0);
    auto warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_THAT(warnings[0], HasSubstr("'Missing' does not exist in controller 'test.json'"));
    EXPECT_THAT(warnings[0], HasSubstr("'Hero'"));
    EXPECT_THAT(warnings[1], HasSubstr("'AlsoMissing'"));
    EXPECT_THAT(warnings[2], HasSubstr("'Speed' of controller 'test.json' is a float, not a bool"));
}

TEST_F(StateMachineTest, TriggerFiresExactlyOneTransitionAndIsConsumed) {
    auto& a = make_character(trigger_graph);
    frames(1);
    EXPECT_EQ(a.current_state(0).name, "Idle");

    // Both of Idle's transitions test Punch. The one listed first wins and clears the trigger, so
    // Other is not entered. get_bool reads a trigger as set until then.
    a.set_trigger("Punch");
    EXPECT_TRUE(a.get_bool("Punch"));
    frames(1);
    EXPECT_EQ(a.current_state(0).name, "Attack");
    EXPECT_FALSE(a.get_bool("Punch"));

    // Back to idle after the attack, and the spent trigger starts nothing more.
    frames(6);
    // The attack lasts 0.5 s, or five frames, so six frames are enough to reach exit time 1 and be
    // back in Idle.
    EXPECT_EQ(a.current_state(0).name, "Idle");
    frames(10);
    EXPECT_EQ(a.current_state(0).name, "Idle");
}

TEST_F(StateMachineTest, TriggerWaitsForATransitionThatUsesItOrForAReset) {
    auto& a = make_character(trigger_graph);
    frames(2);
    a.set_trigger("Punch");
    frames(1);
    ASSERT_EQ(a.current_state(0).name, "Attack");
    // Set during the attack, where no transition tests it: it stays set until idle takes it.
    a.set_trigger("Punch");
    // Three frames bring the attack to 0.3 s of 0.5 s, short of its exit. Its only transition has
    // no condition, so nothing consumes the second trigger yet.
    frames(3);
    EXPECT_EQ(a.current_state(0).name, "Attack");
    EXPECT_TRUE(a.get_bool("Punch"));
    frames(3);
    EXPECT_EQ(a.current_state(0).name, "Attack");  // idle, then at once the attack again
    // The cleared trigger is what tells this second attack from the first, during which it was
    // still set.
    EXPECT_FALSE(a.get_bool("Punch"));

    // Ten frames let the second attack run out, so the reset is tried in Idle, where a trigger
    // left set would be taken. Set and reset happen between two frames, so no update sees the
    // trigger.
    frames(10);
    a.set_trigger("Punch");
    a.reset_trigger("Punch");
    frames(3);
    EXPECT_EQ(a.current_state(0).name, "Idle");
}

// One run of the exit time test, counted in frames from 1. switch_frame is the first frame that
// reports Gone and must be greater than set_after_frames, or the frame count worked out in the
// test turns negative.
struct ExitTimeCase {
    const char* name;
    bool loop;
    int set_after_frames;  // frame 1 enters the state; frame k shows time (k - 1) × 0.1
    int switch_frame;
};

class ExitTimeTest : public test::AnimationTest, public ::testing::WithParamInterface<ExitTimeCase> {};

TEST_P(ExitTimeTest, BoolTransitionWaitsForItsExitTime) {
    const ExitTimeCase& c = GetParam();
    // Doubled braces are fmt's escape for the literal braces of the JSON; the one single pair
    // takes the loop flag.
    auto& a = make_character(fmt::format(R"({{
      "parameters": [{{"name": "Go", "type": "bool"}}],
      "clips": {{"Clip": {{"length": 1, "loop": {}}}}},
      "layers": [{{"states": [
        {{"name": "Wait", "clip": "Clip", "transitions": [{{"to": "Gone", "exit_time": 0.75, "conditions": [{{"parameter": "Go"}}]}}]}},
        {{"name": "Gone"}}]}}]}})",
                                         c.loop ? "true" : "false"));
    frames(c.set_after_frames);
    a.set_bool("Go", true);
    // Stops one frame short of the switch. For set_early that is 9 - 1 - 1 = 7 more frames, so
    // frame 8 shows 0.7, still before 0.75, and frame 9 shows 0.8. For set_late_without_loop it is
    // 0 frames, and the state is checked straight after the bool is set.
    frames(c.switch_frame - 1 - c.set_after_frames);
    EXPECT_EQ(a.current_state(0).name, "Wait") << "one frame before the switch";
    frames(1);
    EXPECT_EQ(a.current_state(0).name, "Gone");
}

// In the loop case the bool is set after frame 9, at 0.8, so the next chance is 1.75: frame 18
// shows 1.7 and frame 19 shows 1.8. Without a loop the bool arrives at 1.1, already past 0.75, and
// the next frame switches. The names become part of the test names, so they must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ExitTimeTest,
                         ::testing::Values(ExitTimeCase{"set_early", true, 1, 9},
                                           // Too late for this pass's 0.75: the next pass's.
                                           ExitTimeCase{"set_after_the_point_in_a_loop", true, 9, 19},
                                           // A clip that does not loop leaves any time after 0.75.
                                           ExitTimeCase{"set_late_without_loop", false, 12, 13}),
                         [](const auto& info) { return std::string(info.param.name); });

// One condition against one parameter value. value is pasted into the JSON as raw text, so 3 stays
// an integer and 0.5 a fraction; set_to is converted to the parameter's type, with any nonzero
// number meaning true for a bool.
struct ConditionCase {
    const char* type;
    const char* mode;
    const char* value;  // threshold in the asset
    double set_to;
    bool moves;
};

class ConditionTest : public test::AnimationTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionTest, ConditionDecidesTheTransition) {
    const ConditionCase& c = GetParam();
    // Bool conditions have no threshold. The leading comma belongs to the fragment, so leaving it
    // out still gives valid JSON.
    std::string value = std::string(c.type) == "bool" ? "" : fmt::format(R"(, "value": {})", c.value);
    auto& a = make_character(fmt::format(R"({{
      "parameters": [{{"name": "P", "type": "{}"}}],
      "layers": [{{"states": [
        {{"name": "From", "transitions": [{{"to": "To", "conditions": [{{"parameter": "P", "mode": "{}"{}}}]}}]}},
        {{"name": "To"}}]}}]}})",
                                         c.type, c.mode, value));
    // Copied into a string because comparing two char pointers with == would compare addresses,
    // not text.
    std::string type = c.type;
    if (type == "int") a.set_integer("P", int(c.set_to));
    else if (type == "float") a.set_float("P", float(c.set_to));
    else a.set_bool("P", c.set_to != 0);
    // The parameter is set before the first frame. Three frames cover entering From and testing
    // its condition, and the transition has no duration to wait for.
    frames(3);
    EXPECT_EQ(a.current_state(0).name, c.moves ? "To" : "From");
}

// Each mode appears once with a value that moves and once with one that does not. The equal pairs,
// 3 against 3 and 0.5 against 0.5, pin greater and less as strict; 0.5 is exact in binary, so
// rounding cannot blur that case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionTest,
    ::testing::Values(ConditionCase{"int", "greater", "3", 4, true}, ConditionCase{"int", "greater", "3", 3, false},
                      ConditionCase{"int", "less", "3", 2, true}, ConditionCase{"int", "less", "3", 3, false},
                      ConditionCase{"int", "equals", "3", 3, true}, ConditionCase{"int", "equals", "3", 4, false},
                      ConditionCase{"int", "not_equal", "3", 4, true}, ConditionCase{"int", "not_equal", "3", 3, false},
                      ConditionCase{"float", "greater", "0.5", 0.6, true}, ConditionCase{"float", "greater", "0.5", 0.5, false},
                      ConditionCase{"float", "less", "0.5", 0.4, true}, ConditionCase{"float", "less", "0.5", 0.5, false},
                      ConditionCase{"bool", "false", "", 0, true}, ConditionCase{"bool", "false", "", 1, false},
                      ConditionCase{"bool", "true", "", 1, true}, ConditionCase{"bool", "true", "", 0, false}));

TEST_F(StateMachineTest, AnyStateTransitionLeavesEveryStateButNotItsOwnTarget) {
    auto& a = make_character(R"({
      "parameters": [{"name": "Death", "type": "bool"}, {"name": "Go", "type": "bool"}],
      "layers": [{"states": [
        {"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "Go"}]}]}, {"name": "B"}, {"name": "Dead"}],
        "any_state_transitions": [{"to": "Dead", "conditions": [{"parameter": "Death"}]}]}]})");
    a.set_bool("Go", true);
    frames(3);
    ASSERT_EQ(a.current_state(0).name, "B");
    // B has no transitions of its own, so only the any-state one can leave it. Death is a bool and
    // stays true afterwards, which would restart Dead on every frame if a state could be its own
    // any-state target.
    a.set_bool("Death", true);
    frames(1);
    EXPECT_EQ(a.current_state(0).name, "Dead");
    frames(5);
    EXPECT_EQ(a.current_state(0).name, "Dead");
    EXPECT_LT(a.current_state(0).normalized_time, 1.0f);  // not restarted each frame: 0.5 s into it
    EXPECT_GT(a.current_state(0).normalized_time, 0.4f);
}

TEST_F(StateMachineTest, CrossfadeReportsBothStatesAndBlendsTheirPoses) {
    auto& a = make_character(R"({
      "parameters": [{"name": "Go", "type": "bool"}],
      "clips": {
        "Left": {"curves": [{"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]]]}]},
        "Right": {"curves": [{"path": "Body", "property": "position", "keys": [[0, [2, 0, 0]]]}]}},
      "layers": [{"states": [
        {"name": "A", "clip": "Left", "transitions": [{"to": "B", "duration": 1, "conditions": [{"parameter": "Go"}]}]},
        {"name": "B", "clip": "Right"}]}]})");
    // These places are set before the first frame and appear in no clip, so a stray write or reset
    // by the animator would show at the end.
    other->transform().set_local_position({5, 5, 5});
    arm->transform().set_local_position({0, 1, 0});
    frames(1);
    a.set_bool("Go", true);
    frames(1);  // the blend starts
    EXPECT_TRUE(a.is_in_transition(0));
    EXPECT_EQ(a.current_state(0).name, "A");
    EXPECT_EQ(a.next_state(0).name, "B");
    // Both curves have a single key and hold still, so x depends on the blend weight alone. The
    // starting frame has B at weight 0; five frames later it is 0.5 s / 1 s = 0.5, and x is 0.5 ×
    // 0 + 0.5 × 2 = 1.
    frames(5);  // half way
    EXPECT_NEAR(body->transform().local_position().x, 1.0f, 1e-4);
    frames(5);
    EXPECT_FALSE(a.is_in_transition(0));
    EXPECT_EQ(a.current_state(0).name, "B");
    // With no transition running, next_state gives an info with an empty name, so callers can test
    // for that.
    EXPECT_TRUE(a.next_state(0).name.empty());
    EXPECT_NEAR(body->transform().local_position().x, 2.0f, 1e-5);
    // Objects the clips do not name are left alone.
    EXPECT_EQ(other->transform().local_position(), (Vec3{5, 5, 5}));
    EXPECT_EQ(arm->transform().local_position(), (Vec3{0, 1, 0}));
}

TEST_F(StateMachineTest, BlendTreeMixesNeighbouringClipsBySpeed) {
    // The children are listed out of threshold order on purpose: neighbours must be found by
    // threshold, not by position in the file.
    auto& a = make_character(R"({
      "parameters": [{"name": "Speed", "type": "float"}],
      "clips": {
        "Idle": {"curves": [{"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]]]}]},
        "Walk": {"curves": [{"path": "Body", "property": "position", "keys": [[0, [2, 0, 0]]]}]},
        "Run": {"curves": [{"path": "Body", "property": "position", "keys": [[0, [6, 0, 0]]]}]}},
      "layers": [{"states": [{"name": "Move", "blend_tree": {"parameter": "Speed", "children": [
        {"clip": "Run", "threshold": 6}, {"clip": "Idle", "threshold": 0}, {"clip": "Walk", "threshold": 2}]}}]}]})");
    // Speed 4 lies halfway between Walk at 2 and Run at 6, so x is (2 + 6) / 2 = 4. Speeds outside
    // the thresholds take the nearest end clip alone: 10 gives Run's 6 and -1 gives Idle's 0.
    for (auto [speed, x] : std::vector<std::pair<float, float>>{{0, 0}, {1, 1}, {2, 2}, {4, 4}, {10, 6}, {-1, 0}}) {
        a.set_float("Speed", speed);
        frames(1);
        EXPECT_NEAR(body->transform().local_position().x, x, 1e-5) << "speed " << speed;
    }
}

TEST_F(StateMachineTest, EulerCurvesInterpolateEachAngle) {
    // As rotations, 0 and 360 degrees are the same, so blending quaternions between these keys
    // would not turn the arm at all. Interpolating the angle gives 360 × 0.5 / 2 = 90 here and 270
    // at 1.5 s.
    make_character(R"({
      "clips": {"Swing": {"length": 2, "loop": true, "curves": [
        {"path": "Body/Arm", "property": "rotation", "keys": [[0, [0, 0, 0]], [2, [0, 360, 0]]]}]}},
      "layers": [{"states": [{"name": "S", "clip": "Swing"}]}]})");
    frames(6);  // 0.5 s
    EXPECT_NEAR(arm->transform().local_euler_angles().y, 90, 1e-3);
    frames(10);  // 1.5 s: past the half turn
    EXPECT_NEAR(arm->transform().local_euler_angles().y, 270, 1e-3);
}

TEST_F(StateMachineTest, PlaySwitchesAtTheNextUpdateWithoutBlending) {
    auto& a = make_character(trigger_graph);
    frames(3);
    test::LogWatch log;
    // play only records the request: the state still reads Idle until the next update, which
    // enters Other at time 0 with no transition.
    a.play("Other");
    EXPECT_EQ(a.current_state(0).name, "Idle");
    frames(1);
    EXPECT_EQ(a.current_state(0).name, "Other");
    EXPECT_FALSE(a.is_in_transition(0));
    EXPECT_FLOAT_EQ(a.current_state(0).normalized_time, 0);
    a.play("Nowhere");
    // An unknown name warns inside the call, with no frame needed. A count of one also shows that
    // the valid play before it logged no warning.
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_THAT(log.warnings()[0], HasSubstr("no state 'Nowhere' in controller 'test.json'"));
}

// Idle's clip is 1 s long, so normalized time equals clip seconds and the steps can be added up
// directly.
TEST_F(StateMachineTest, DisabledAnimatorStandsStillAndSpeedScalesTheClock) {
    auto& a = make_character(trigger_graph);
    frames(1);
    frames(2);
    EXPECT_NEAR(a.current_state(0).normalized_time, 0.2f, 1e-5);
    a.set_enabled(false);
    frames(5);
    EXPECT_NEAR(a.current_state(0).normalized_time, 0.2f, 1e-5);
    // Enabling the component again goes on from 0.2 and does not restart the state. At speed 2 the
    // next frame adds 0.2.
    a.set_enabled(true);
    a.speed = 2;
    frames(1);
    EXPECT_NEAR(a.current_state(0).normalized_time, 0.4f, 1e-5);
    engine.time().set_time_scale(0);
    frames(3);
    EXPECT_NEAR(a.current_state(0).normalized_time, 0.4f, 1e-5);
    a.unscaled_time = true;  // menus that animate while the game stands still
    // The unscaled clock ignores the time scale of 0 but still obeys speed, so one frame adds 0.1
    // × 2 = 0.2.
    frames(1);
    EXPECT_NEAR(a.current_state(0).normalized_time, 0.6f, 1e-5);
}

TEST_F(StateMachineTest, ReactivatedObjectStartsAgainFromTheDefaults) {
    auto& a = make_character(trigger_graph);
    a.set_trigger("Punch");
    frames(3);
    ASSERT_EQ(a.current_state(0).name, "Attack");
    a.set_bool("Go", true);
    a.set_trigger("Punch");  // waits: the attack does not test it
    // Switching the whole object off and on resets the animator, unlike disabling only the
    // component. The parameters are back at their defaults before any frame runs, and the next
    // frame enters Idle at 0 as on a first start.
    character->set_active(false);
    character->set_active(true);
    EXPECT_FALSE(a.get_bool("Go"));
    EXPECT_FALSE(a.get_bool("Punch"));
    frames(1);
    EXPECT_EQ(a.current_state(0).name, "Idle");
    EXPECT_FLOAT_EQ(a.current_state(0).normalized_time, 0);
}

}  // namespace

namespace {

TEST_F(StateMachineTest, SpawnedCopyAnimatesItsOwnChildrenWithItsOwnState) {
    auto& a = make_character(R"({
      "parameters": [{"name": "Go", "type": "bool"}],
      "clips": {"Up": {"curves": [{"path": "Body", "property": "position", "keys": [[0, [0, 3, 0]]]}]}},
      "layers": [{"states": [{"name": "Rest", "transitions": [{"to": "Raised", "conditions": [{"parameter": "Go"}]}]},
                             {"name": "Raised", "clip": "Up"}]}]})");
    frames(1);
    GameObject& copy = engine.instantiate(*character);
    auto* copied = copy.get_component<Animator>();
    ASSERT_NE(copied, nullptr);
    // Only the copy gets Go. If the two shared parameters, state or bound children, the original
    // would leave Rest or its Body would move to y = 3.
    copied->set_bool("Go", true);
    frames(3);
    EXPECT_EQ(copied->current_state(0).name, "Raised");
    EXPECT_EQ(a.current_state(0).name, "Rest");
    EXPECT_EQ(copy.transform().find("Body")->local_position(), (Vec3{0, 3, 0}));
    EXPECT_EQ(body->transform().local_position(), (Vec3{0, 0, 0}));

    // From here on copy and copied must not be used; the count of 1 below is the original
    // animator.
    engine.destroy(copy);
    frames(2);  // the destroyed copy leaves the animation phase
    EXPECT_EQ(engine.system<AnimationSystem>().animator_count(), 1u);
}

}  // namespace
