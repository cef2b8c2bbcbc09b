// State behaviours: created per state and per animator from the controller, called on entering,
// every frame in, and on leaving a state.
#include <gmock/gmock.h>

#include "animation_fixture.hpp"
#include "platform/animation/state_behaviour.hpp"

using namespace platform;
using namespace platform::animation;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace test {

// Records state behaviour callbacks as lines of text and compares their order with what the
// animator should produce. Animators create the behaviours themselves from the controller, so the
// tests hold no pointer to an instance; the instances all write to this one static list instead.
// SetUp empties it before each test, and take() empties it again after reading, so a later check
// sees only new lines.
std::vector<std::string>& behaviour_journal() {
    static std::vector<std::string> lines;
    return lines;
}

class JournalBehaviour : public StateBehaviour {
public:
    std::string label = "?";
    bool throw_on_update = false;

    void on_state_enter(Animator& a, const StateInfo& s, int layer) override { note(a, "enter", s, layer); }
    // Throws before noting anything, so a failing update leaves no line in the journal.
    void on_state_update(Animator& a, const StateInfo& s, int layer) override {
        if (throw_on_update) throw std::runtime_error("broken behaviour");
        note(a, "update", s, layer);
    }
    void on_state_exit(Animator& a, const StateInfo& s, int layer) override { note(a, "exit", s, layer); }

    // One line per callback, for example "Hero idle enter Idle@0": object, label, phase, state and
    // layer.
    void note(Animator& a, const char* phase, const StateInfo& s, int layer) {
        behaviour_journal().push_back(fmt::format("{} {} {} {}@{}", a.game_object().name(), label, phase, s.name, layer));
    }
};

// Asks to follow as soon as the state is entered, like the enemies' idle state.
class FollowOnEnter : public StateBehaviour {
public:
    // Sets the parameter from inside the enter callback, while the animator is still in the middle
    // of its frame.
    void on_state_enter(Animator& a, const StateInfo&, int) override { a.set_bool("isFollowing", true); }
};

}  // namespace test

// The string is the name controllers use under "type", and the fields listed here are the keys
// they may set beside it.
AXESTORM_REGISTER_STATE_BEHAVIOUR(test::JournalBehaviour, "JournalBehaviour") {
    type.field("label", &test::JournalBehaviour::label).field("throw_on_update", &test::JournalBehaviour::throw_on_update);
}
// It registers no fields, so a controller that gives it one is refused.
AXESTORM_REGISTER_STATE_BEHAVIOUR(test::FollowOnEnter, "FollowOnEnter") {}

namespace {

// The blend lasts 0.15 s against frames of 0.1 s, so it is still running one frame after it starts
// and over after two.
const char* journal_graph = R"({
  "parameters": [{"name": "Go", "type": "trigger"}],
  "layers": [{"states": [
    {"name": "Idle", "behaviours": [{"type": "JournalBehaviour", "label": "idle"}],
     "transitions": [{"to": "Next", "duration": 0.15, "conditions": [{"parameter": "Go"}]}]},
    {"name": "Next", "behaviours": [{"type": "JournalBehaviour", "label": "next"}]}]}]
})";

class BehaviourTest : public test::AnimationTest {
protected:
    void SetUp() override { test::behaviour_journal().clear(); }
    std::vector<std::string> take() {
        auto lines = test::behaviour_journal();
        test::behaviour_journal().clear();
        return lines;
    }
};

// Frame 1 only enters Idle and frame 2 updates it. Frame 3 takes the trigger, enters Next and
// updates Idle alone; frame 4 updates both. In frame 5 the blend is 0.2 s old, past its 0.15, so
// Idle exits and only Next is updated.
TEST_F(BehaviourTest, EnterFramesAndExitArriveInOrderThroughABlend) {
    auto& a = make_character(journal_graph);
    frames(2);
    a.set_trigger("Go");
    frames(3);
    EXPECT_THAT(take(), ElementsAre("Hero idle enter Idle@0", "Hero idle update Idle@0",
                                    // the blend starts: the new state is entered, the old one still plays
                                    "Hero next enter Next@0", "Hero idle update Idle@0",
                                    "Hero idle update Idle@0", "Hero next update Next@0",
                                    // the blend is over
                                    "Hero idle exit Idle@0", "Hero next update Next@0"));
}

TEST_F(BehaviourTest, EachAnimatorHasItsOwnInstancesAndNothingRunsWhileDisabled) {
    auto& first = make_character(journal_graph, "First");
    auto& second = engine.create_object("Second").add_component<Animator>();
    // Both animators share one controller object, yet each must report its own enter call.
    second.set_controller(first.controller);
    frames(1);
    EXPECT_THAT(take(), ElementsAre("First idle enter Idle@0", "Second idle enter Idle@0"));
    second.set_enabled(false);
    first.set_trigger("Go");
    frames(1);
    EXPECT_THAT(take(), ElementsAre("First next enter Next@0", "First idle update Idle@0"));
}

// The condition becomes true during frame 1, after Idle has been entered, and is acted on in frame
// 2. The transition gives no duration, so Follow is already the current state at the end of that
// frame.
TEST_F(BehaviourTest, ParameterSetOnEnteringTakesTheTransitionNextFrame) {
    auto& a = make_character(R"({
      "parameters": [{"name": "isFollowing", "type": "bool"}],
      "layers": [{"states": [
        {"name": "Idle", "behaviours": ["FollowOnEnter"], "transitions": [{"to": "Follow", "conditions": [{"parameter": "isFollowing"}]}]},
        {"name": "Follow"}]}]})");
    frames(1);
    EXPECT_TRUE(a.get_bool("isFollowing"));
    EXPECT_EQ(a.current_state(0).name, "Idle");
    frames(1);
    EXPECT_EQ(a.current_state(0).name, "Follow");
}

TEST_F(BehaviourTest, ThrowingBehaviourIsLoggedAndTheFrameGoesOn) {
    auto& a = make_character(R"({
      "layers": [{"states": [{"name": "Idle", "behaviours": [
        {"type": "JournalBehaviour", "label": "bad", "throw_on_update": true}, {"type": "JournalBehaviour", "label": "good"}]}]}]})");
    // Taken before the frames run, so entries logged earlier cannot satisfy the search below.
    auto before = log::last_sequence();
    frames(2);
    // The first behaviour throws in frame 2, and the second one in the same state must still get
    // its update.
    EXPECT_THAT(take(), ElementsAre("Hero bad enter Idle@0", "Hero good enter Idle@0", "Hero good update Idle@0"));
    bool logged = false;
    for (const auto& e : log::since(before))
        logged |= e.level == log::Level::error && e.text.find("broken behaviour") != std::string::npos &&
                  e.text.find("Idle on_state_update") != std::string::npos;
    EXPECT_TRUE(logged);
    // Time moved on in spite of the exception: the first frame only enters the state and the
    // second adds 0.1.
    EXPECT_NEAR(a.current_state(0).normalized_time, 0.1f, 1e-5);
}

}  // namespace
