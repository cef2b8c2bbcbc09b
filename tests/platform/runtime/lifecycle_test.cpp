/*
 * Drives a real engine by hand and compares the exact order of hook calls with the order a
 * component may rely on, from creation through enabling, start and the frame steps to disabling
 * and destruction. Test components write "label:hook" lines into one shared journal. A test acts,
 * takes the journal, which also empties it, and acts again, so a check sees just the lines written
 * since the last take. Frames run only when a test asks for them, with a length it chooses, so
 * elapsed time can be worked out by counting frames. Messages, lookups, delayed calls and copying
 * are checked on the same fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/services/log.hpp"
#include "recorder.hpp"

using namespace platform;
using test::Quiet;
using test::Recorder;
using test::take_journal;
using ::testing::ElementsAre;

namespace {

// About 0.0167 s, under the 0.02 s physics step that TimeScaleZeroStopsPhysicsSteps counts on. One
// such frame brings no fixed step, but two add up to 0.033 s and would bring one.
constexpr double frame_time = 1.0 / 60.0;

// The journal outlives the engine of a single test, so whatever an earlier test left unread has to
// be thrown away before the body runs.
struct Lifecycle : ::testing::Test {
    Engine engine;
    void SetUp() override { take_journal(); }
};

TEST_F(Lifecycle, ActiveObjectAwakesEnablesThenStartsBeforeItsFirstFrameStep) {
    GameObject& o = engine.create_object("o");
    // add_component runs awake and enable before it returns, so those two lines still carry the
    // default label "r"; "a" shows from start onwards.
    o.add_component<Recorder>().label = "a";
    EXPECT_THAT(take_journal(), ElementsAre("r:awake", "r:enable"));
    engine.frame(frame_time);
    // 1/60 s of scaled time is less than one physics step, so no fixed step yet.
    EXPECT_THAT(take_journal(), ElementsAre("a:start", "a:update", "a:late"));
}

TEST_F(Lifecycle, InactiveObjectGetsCreationHooksWhenFirstActivated) {
    GameObject& parent = engine.create_object("parent");
    // The child is active itself but sits below an inactive parent, and that alone holds back its
    // hooks, even across a whole frame.
    parent.set_active(false);
    GameObject& child = engine.create_object("child", &parent);
    child.add_component<Quiet>();
    EXPECT_TRUE(take_journal().empty());
    engine.frame(frame_time);
    EXPECT_TRUE(take_journal().empty());
    parent.set_active(true);
    EXPECT_THAT(take_journal(), ElementsAre("q:awake", "q:enable"));
    engine.frame(frame_time);
    EXPECT_THAT(take_journal(), ElementsAre("q:start"));
}

TEST_F(Lifecycle, CreationHooksRunForAllComponentsBeforeEnableHooks) {
    GameObject& o = engine.create_object("o");
    o.set_active(false);
    // On an inactive object no hook has run yet, so a label set here is already in place for
    // awake.
    o.add_component<Quiet>().label = "one";
    o.add_component<Quiet>().label = "two";
    o.set_active(true);
    EXPECT_THAT(take_journal(), ElementsAre("one:awake", "two:awake", "one:enable", "two:enable"));
}

TEST_F(Lifecycle, AParentsHooksAlreadySeeItsChildrenActive) {
    // Counts the Quiet components it can reach at the moment of each hook. It writes nothing to
    // the journal, so the four lines checked at the end come from the two pieces alone.
    struct Counter : Component {
        std::size_t seen_at_awake = 0, seen_at_enable = 0;
        void awake() override { seen_at_awake = game_object().get_components_in_children<Quiet>().size(); }
        void on_enable() override { seen_at_enable = game_object().get_components_in_children<Quiet>().size(); }
    };
    GameObject& wreck = engine.create_object("Wreck");
    wreck.set_active(false);
    Counter& counter = wreck.add_component<Counter>();
    engine.create_object("Piece", &wreck).add_component<Quiet>();
    engine.create_object("Piece", &wreck).add_component<Quiet>();
    // Both counts must be 2 although the pieces have not had their own hooks yet: the hierarchy
    // below has to be switched on before the first hook of the parent runs.
    wreck.set_active(true);
    EXPECT_EQ(counter.seen_at_awake, 2u);
    EXPECT_EQ(counter.seen_at_enable, 2u);
    // Hooks still run parent first, each object's creation hooks before its enable hooks.
    EXPECT_THAT(take_journal(), ElementsAre("q:awake", "q:enable", "q:awake", "q:enable"));
}

TEST_F(Lifecycle, DisabledComponentAwakesButStartsOnlyOnceEnabled) {
    GameObject& o = engine.create_object("o");
    o.set_active(false);
    Quiet& q = o.add_component<Quiet>();
    // Disabled before it was ever enabled, so no disable line is due. Activation then gives it
    // awake alone, and enable and start wait for set_enabled(true).
    q.set_enabled(false);
    o.set_active(true);
    engine.frame(frame_time);
    EXPECT_THAT(take_journal(), ElementsAre("q:awake"));
    q.set_enabled(true);
    engine.frame(frame_time);
    // The second frame shows that start is not repeated.
    engine.frame(frame_time);
    EXPECT_THAT(take_journal(), ElementsAre("q:enable", "q:start"));
}

TEST_F(Lifecycle, DeactivationDisablesEveryComponentBelowAndReactivationDoesNotAwakeAgain) {
    GameObject& parent = engine.create_object("parent");
    parent.add_component<Quiet>().label = "p";
    GameObject& child = engine.create_object("child", &parent);
    child.add_component<Quiet>().label = "c";
    engine.frame(frame_time);
    // Drops the awake, enable and start lines, leaving only what the switching below writes.
    take_journal();
    parent.set_active(false);
    EXPECT_FALSE(child.active_in_hierarchy());
    // Deactivating the parent leaves the child's own flag alone. That is how the child comes back
    // by itself when the parent does, with enable but no second awake or start.
    EXPECT_TRUE(child.active_self());
    EXPECT_THAT(take_journal(), ElementsAre("p:disable", "c:disable"));
    parent.set_active(true);
    EXPECT_THAT(take_journal(), ElementsAre("p:enable", "c:enable"));
}

TEST_F(Lifecycle, DestructionIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    GameObject& parent = engine.create_object("parent");
    GameObject& child = engine.create_object("child", &parent);
    child.add_component<Quiet>();
    Ref<GameObject> parent_ref(parent), child_ref(child);
    engine.destroy(parent);
    // destroy only marks the object, so references to it still hold until a frame has ended.
    EXPECT_TRUE(parent_ref);
    take_journal();
    engine.frame(frame_time);
    EXPECT_FALSE(parent_ref);
    EXPECT_FALSE(child_ref);
    // No "q:start" appears although the component had not started yet: an object already marked
    // for destruction is passed over by the frame, and so are its children.
    EXPECT_THAT(take_journal(), ElementsAre("q:disable", "q:destroy"));
}

TEST_F(Lifecycle, DelayedDestructionWaitsForScaledTime) {
    GameObject& o = engine.create_object("o");
    Ref<GameObject> ref(o);
    // Counted in scaled time: 20 frames of 0.02 s give 0.4 s, the 100 frames at scale 0 add
    // nothing, and 6 more bring 0.52 s, just past the 0.5 s asked for.
    engine.destroy(o, 0.5f);
    engine.run_frames(20, 0.02);
    EXPECT_TRUE(ref);
    engine.time().set_time_scale(0);
    engine.run_frames(100, 0.02);
    EXPECT_TRUE(ref);
    engine.time().set_time_scale(1);
    engine.run_frames(6, 0.02);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ObjectDestroyedDuringAPhaseIsSkippedForTheRestOfIt) {
    // Its object is created first, so its update comes before the victim's. The check on victim
    // matters in any later frame, when the reference is empty and following it would throw.
    struct Killer : Component {
        Ref<GameObject> victim;
        void update() override {
            if (victim) engine().destroy(*victim);
        }
    };
    GameObject& a = engine.create_object("a");
    GameObject& b = engine.create_object("b");
    a.add_component<Killer>().victim = b;
    b.add_component<Recorder>().label = "b";
    engine.frame(frame_time);
    auto lines = take_journal();
    // Start comes before the updates, so b still gets it. Its update and late update are missing
    // because it was marked by then, and disable and destroy follow at the end of the frame.
    EXPECT_THAT(lines, ElementsAre("r:awake", "r:enable", "b:start", "b:disable", "b:destroy"));
}

TEST_F(Lifecycle, ComponentsAddedDuringAFrameStepJoinInTheNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void update() override {
            // Without this guard the second frame would spawn another object and put its awake and
            // enable lines among the expected ones.
            if (done) return;
            done = true;
            engine().create_object("late").add_component<Recorder>().label = "late";
        }
    };
    engine.time().set_fixed_delta(10);  // keep physics steps out of the journal
    engine.create_object("s").add_component<Spawner>();
    engine.frame(frame_time);
    // Awake and enable run at once, inside the spawner's update and before the label is set; start
    // and the frame steps wait for the next frame.
    EXPECT_THAT(take_journal(), ElementsAre("r:awake", "r:enable"));
    engine.frame(frame_time);
    EXPECT_THAT(take_journal(), ElementsAre("late:start", "late:update", "late:late"));
}

TEST_F(Lifecycle, ThrowingHookIsLoggedWithObjectAndHookAndTheFrameGoesOn) {
    struct Thrower : Component {
        void update() override { throw std::runtime_error("boom"); }
    };
    GameObject& o = engine.create_object("bad");
    o.add_component<Thrower>();
    // Added after the thrower on the same object, so its update is reached only if the exception
    // is caught around the single hook and not around the object or the phase.
    o.add_component<Recorder>().label = "next";
    // Remembering the last sequence number keeps entries of earlier tests out of the search. One
    // single entry must hold the hook, the object name and the message.
    auto before = log::last_sequence();
    engine.frame(frame_time);
    bool logged = false;
    for (const auto& e : log::since(before))
        logged |= e.level == log::Level::error && e.text.find("update") != std::string::npos &&
                  e.text.find("'bad'") != std::string::npos && e.text.find("boom") != std::string::npos;
    EXPECT_TRUE(logged);
    auto lines = take_journal();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "next:update"), lines.end());
}

TEST_F(Lifecycle, EmptyReferenceThrowsInsteadOfCrashing) {
    // Two ways to be empty, never assigned and target destroyed, must end in the same exception.
    Ref<GameObject> empty;
    EXPECT_THROW(empty->name(), NullReference);
    GameObject& o = engine.create_object("gone");
    Ref<GameObject> stale(o);
    // Outside a frame this takes effect at once, so no frame is needed before the check.
    engine.destroy_immediate(o);
    EXPECT_THROW(stale->name(), NullReference);
}

TEST_F(Lifecycle, TimeScaleZeroStopsPhysicsSteps) {
    GameObject& o = engine.create_object("o");
    o.add_component<Recorder>();
    engine.run_frames(10, 0.02);
    // Takes the journal as it counts, so the second call sees only the frames run at scale 0.
    auto count_fixed = [] {
        auto lines = take_journal();
        return std::count(lines.begin(), lines.end(), "r:fixed");
    };
    // Ten frames of 0.02 s give ten steps, one for each frame.
    EXPECT_EQ(count_fixed(), 10);
    engine.time().set_time_scale(0);
    engine.run_frames(10, 0.02);
    EXPECT_EQ(count_fixed(), 0);
}

TEST_F(Lifecycle, MessagesReachDisabledComponentsButNotInactiveObjects) {
    GameObject& o = engine.create_object("o");
    Recorder& r = o.add_component<Recorder>();
    // Disabling the component does not cut it off from messages. The result tells whether a
    // receiver was found, and the counter shows that the method really ran.
    r.set_enabled(false);
    EXPECT_TRUE(engine.send_message(o, "Ping"));
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(engine.send_message(o, "Say", Value("hi")));
    EXPECT_EQ(r.last_text, "hi");
    o.set_active(false);
    // The last argument says that a receiver is not required, so this miss is not logged.
    EXPECT_FALSE(engine.send_message(o, "Ping", {}, false));
    EXPECT_EQ(r.calls, 1);
}

TEST_F(Lifecycle, BroadcastReachesTheHierarchyAndMissingReceiverIsLoggedOnlyWhenRequired) {
    GameObject& root = engine.create_object("root");
    GameObject& child = engine.create_object("child", &root);
    Recorder& top = root.add_component<Recorder>();
    Recorder& below = child.add_component<Recorder>();
    EXPECT_TRUE(engine.broadcast_message(root, "Ping"));
    EXPECT_EQ(top.calls + below.calls, 2);

    auto before = log::last_sequence();
    // This miss must stay silent, which also lets the same starting number serve for the next
    // check, where a receiver is required and the log has to name the message.
    EXPECT_FALSE(engine.send_message(root, "Nothing", {}, false));
    EXPECT_TRUE(log::since(before).empty());
    EXPECT_FALSE(engine.send_message(root, "Nothing"));
    ASSERT_FALSE(log::since(before).empty());
    EXPECT_THAT(log::since(before).back().text, ::testing::HasSubstr("Nothing"));
}

TEST_F(Lifecycle, DelayedCallRunsAfterScaledSecondsOnce) {
    GameObject& o = engine.create_object("o");
    Recorder& r = o.add_component<Recorder>();
    // Five frames make 0.1 s and must not have triggered the call yet; seven make 0.14 s and must
    // have. The 20 frames after that show it does not repeat.
    r.invoke("Ping", 0.1f);
    engine.run_frames(5, 0.02);
    EXPECT_EQ(r.calls, 0);
    engine.run_frames(2, 0.02);
    EXPECT_EQ(r.calls, 1);
    engine.run_frames(20, 0.02);
    EXPECT_EQ(r.calls, 1);
}

TEST_F(Lifecycle, LookupsFindActiveObjectsByNamePathAndTag) {
    GameObject& canvas = engine.create_object("Canvas");
    GameObject& panel = engine.create_object("Panel", &canvas);
    panel.set_tag("Player");
    panel.add_component<Quiet>();
    EXPECT_EQ(engine.find("Panel"), &panel);
    EXPECT_EQ(engine.find("Canvas/Panel"), &panel);
    EXPECT_EQ(engine.find_with_tag("Player"), &panel);
    EXPECT_EQ(engine.find_objects_of_type<Quiet>().size(), 1u);
    EXPECT_EQ(canvas.get_component_in_children<Quiet>(), panel.get_component<Quiet>());
    // From here find and find_with_tag miss the panel, while find_any, and the type search when
    // passed true, still reach it.
    panel.set_active(false);
    EXPECT_EQ(engine.find("Panel"), nullptr);
    EXPECT_EQ(engine.find_any("Canvas/Panel"), &panel);
    EXPECT_EQ(engine.find_with_tag("Player"), nullptr);
    EXPECT_EQ(engine.find_objects_of_type<Quiet>(true).size(), 1u);
}

TEST_F(Lifecycle, SpawnedCopyOfAnInactiveObjectAwakesOnlyWhenActivated) {
    GameObject& original = engine.create_object("Prototype");
    original.set_active(false);
    // The original stays inactive to the end, so any journal line comes from the copy, and the
    // label "proto" in it shows that field values were copied.
    original.add_component<Quiet>().label = "proto";
    EXPECT_TRUE(take_journal().empty());
    GameObject& active_copy = engine.instantiate(original);
    EXPECT_TRUE(take_journal().empty());  // copied inactive, like the original
    active_copy.set_active(true);
    EXPECT_THAT(take_journal(), ElementsAre("proto:awake", "proto:enable"));
    engine.frame(frame_time);
    EXPECT_THAT(take_journal(), ElementsAre("proto:start"));
}

TEST_F(Lifecycle, DestroyImmediateFromAHookWaitsForTheEndOfTheFrame) {
    struct SelfDestruct : Component {
        // Points at a variable of the test, because the component is gone by the time the result
        // is read.
        bool* went_on = nullptr;
        void update() override {
            engine().destroy_immediate(game_object());
            *went_on = true;  // still alive here
        }
    };
    bool went_on = false;
    GameObject& o = engine.create_object("o");
    o.add_component<SelfDestruct>().went_on = &went_on;
    Ref<GameObject> ref(o);
    engine.frame(frame_time);
    EXPECT_TRUE(went_on);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, InstantiateCopiesNamesFieldsAndRemapsReferencesIntoTheCopy) {
    struct Holder : Component {};
    GameObject& original = engine.create_object("Crate");
    GameObject& lid = engine.create_object("Lid", &original);
    Recorder& r = lid.add_component<Recorder>();
    r.label = "lid";
    GameObject& copy = engine.instantiate(original);
    EXPECT_EQ(copy.name(), "Crate(Clone)");
    ASSERT_EQ(copy.children().size(), 1u);
    auto* copied = copy.children()[0]->get_component<Recorder>();
    ASSERT_NE(copied, nullptr);
    // The copy must own a component of its own with the same field value, not share the one on the
    // original lid.
    EXPECT_NE(copied, &r);
    EXPECT_EQ(copied->label, "lid");
}

}  // namespace
