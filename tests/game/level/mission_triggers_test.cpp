// Mission trigger volumes: only the player takes a step point or a complete point; a step point
// activates the next point, can hand an object to the hand or shoulder anchor and raise the
// carrying pose, and is taken once; a complete point starts the closing step once. The enable
// and disable companions act each time their object is enabled.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "game/level/CarryPosition.hpp"
#include "game/level/CollisionDetection.hpp"
#include "game/level/DrawGizmos.hpp"
#include "game/level/ObjectDisable.hpp"
#include "game/level/ObjectEnable.hpp"
#include "game/level_stage.hpp"
#include "platform/physics/collider.hpp"

namespace {

using namespace platform;

// Lines exactly equal to `text` since the window opened (the closing step's "dd " is short).
std::size_t exact_lines(const level_test::LogWindow& window, const std::string& text) {
    auto lines = log::since(window.start);
    return std::size_t(std::count_if(lines.begin(), lines.end(), [&](const log::Entry& e) { return e.text == text; }));
}

// Sets up a carrying scene on level 4 with character 2 playing. Tests make a volume, raise the
// flags of the role they want and call enter; next, box and gate then show what the volume did.
// Other than the walking test, they go past physics and call the trigger handler directly.
struct MissionTriggersTest : ::testing::Test {
    Engine engine;
    level_test::Stage stage{engine};
    level_test::Character* c = nullptr;
    GameObject* hand = nullptr;
    GameObject* shoulder = nullptr;
    GameObject* mission = nullptr;
    GameObject* next = nullptr;
    GameObject* box = nullptr;   // the object to carry, waiting on the ground, switched off
    GameObject* gate = nullptr;  // an object a volume may switch off, active

    MissionTriggersTest() {
        // The characters' controller with the carrying pose on layer 1, weight 0 at first.
        auto controller = animation::AnimatorController::parse(
            R"({"parameters": [{"name": "Speed", "type": "float"}, {"name": "MotionSpeed", "type": "float"},
                {"name": "Grounded", "type": "bool"}, {"name": "Jump", "type": "bool"},
                {"name": "FreeFall", "type": "bool"}], "clips": {}, "layers": [
                {"name": "Base", "states": [{"name": "Idle"}]},
                {"name": "Carrying", "weight": 0, "states": [{"name": "Hold"}]}]})",
            "carrying controller");
        // Both the controller and the anchors go on every character before play starts, so
        // whichever one is selected has them.
        for (int n = 1; n <= level_test::Stage::characters; ++n) {
            level_test::Character& character = stage.players[n];
            character.animator->set_controller(controller);
            auto& anchors = character.object->add_component<CarryPosition>();
            anchors.HandPos = &engine.create_object("Hand", character.object);
            anchors.HandPos->transform().set_local_position({0.4f, 1.1f, 0.3f});
            // The anchors are turned as well as moved. With unrotated anchors, keeping the world
            // rotation and resetting the local rotation could look alike.
            anchors.HandPos->transform().set_local_euler_angles({10, 20, 30});
            anchors.LeftShoulder = &engine.create_object("LeftShoulder", character.object);
            anchors.LeftShoulder->transform().set_local_position({-0.25f, 1.5f, 0});
            anchors.LeftShoulder->transform().set_local_euler_angles({0, -40, 5});
        }
        mission = stage.missions[4];
        next = &engine.create_object("NextPoint", mission);
        next->set_active(false);
        box = &engine.create_object("Crate", mission);
        box->transform().set_position({6, 0.5f, 3});
        // This 70 degree turn matches neither anchor, so a test can tell whether the box kept its
        // own rotation or took one over.
        box->transform().set_euler_angles({0, 70, 0});
        box->set_active(false);
        gate = &engine.create_object("Gate", mission);
        // Starting level 4 switches its mission root on, and only then can objects under it be
        // active in the hierarchy. The playing character is looked up afterwards because play
        // makes the selection.
        stage.play(4, 2);
        c = &stage.player();
        auto* anchors = c->object->get_component<CarryPosition>();
        hand = anchors->HandPos.get();
        shoulder = anchors->LeftShoulder.get();
    }

    // Makes a trigger volume under the level's mission root with its next object and carried
    // object already wired. The role flags are left for each test to raise, so a volume used as it
    // comes has no role.
    CollisionDetection& volume(const std::string& name) {
        GameObject& object = engine.create_object(name, mission);
        auto& box_collider = object.add_component<physics::BoxCollider>();
        box_collider.set_is_trigger(true);
        auto& point = object.add_component<CollisionDetection>();
        point.NextObj = next;
        point.CarryObj = box;
        return point;
    }
    // Hands the playing character's collider straight to the volume, with no frame run and no
    // overlap needed. The character must have a collider, since the result is dereferenced.
    void enter(CollisionDetection& point) { point.on_trigger_enter(*c->object->get_component<Collider>()); }
    // Layer 1 is "Carrying" in the controller above: weight 1 means the pose is raised, 0 that it
    // is lowered.
    float carry_weight() const { return c->animator->get_layer_weight(1); }
};

TEST_F(MissionTriggersTest, AnEnemyEnteringOnlyLogsItsNameAndChangesNothing) {
    auto& point = volume("StepPoint");
    // Nearly every step action is armed, so anything that ran before the check for the player
    // would show up in the expectations below.
    point.IsActiveOhterObject = true;
    point.Carry = point.handparent = true;
    point.IsDeActiveOhterObject = true;
    point.DeActive = {gate};
    GameObject& enemy = engine.create_object("MeleeEnemy", stage.holder);
    enemy.set_tag("Enemy");
    auto& body = enemy.add_component<physics::CapsuleCollider>();

    level_test::LogWindow log;
    point.on_trigger_enter(body);
    // The name is logged for whatever enters, while the "ReachedPoint" line comes only once the
    // player has been recognised. The pair shows how far the handler got.
    EXPECT_EQ(exact_lines(log, "Here MeleeEnemy"), 1u);
    EXPECT_EQ(log.count("colisiono with ReachedPoint"), 0u);
    EXPECT_TRUE(point.game_object().active_self());
    EXPECT_FALSE(next->active_self());
    EXPECT_FALSE(box->active_self());
    EXPECT_EQ(box->transform().parent(), &mission->transform());
    EXPECT_TRUE(gate->active_self());
    EXPECT_EQ(carry_weight(), 0);
}

TEST_F(MissionTriggersTest, AHandStepPointPutsTheObjectExactlyOnTheHandAndIsGone) {
    auto& point = volume("PickUp");
    point.IsActiveOhterObject = point.Carry = point.handparent = true;
    level_test::LogWindow log;
    enter(point);

    EXPECT_EQ(exact_lines(log, "Here " + c->object->name()), 1u);
    EXPECT_EQ(exact_lines(log, "colisiono with ReachedPoint"), 1u);
    EXPECT_TRUE(next->active_self());
    EXPECT_EQ(box->transform().parent(), &hand->transform());
    // The local values are assigned rather than computed, so they are compared exactly. The world
    // position goes through the parents' rotations and gets a tolerance.
    EXPECT_EQ(box->transform().local_position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(box->transform().local_rotation(), Quat::identity());
    EXPECT_LT(distance(box->transform().position(), hand->transform().position()), 1e-5f);
    // The box began switched off under the mission root, so this needs both its own activation and
    // an active chain up through the hand.
    EXPECT_TRUE(box->active_in_hierarchy());
    EXPECT_EQ(carry_weight(), 1);
    EXPECT_FALSE(point.game_object().active_self()) << "a step point is taken once";

    // Walking on, the object goes along with the hand.
    c->object->transform().set_position({20, 0, 20});
    EXPECT_LT(distance(box->transform().position(), hand->transform().position()), 1e-4f);
}

TEST_F(MissionTriggersTest, AShoulderStepPointKeepsTheObjectsWorldRotation) {
    auto& point = volume("PickUp");
    point.IsActiveOhterObject = point.Carry = point.SholderParent = true;
    // Read before entering, while the box still hangs under the mission root; the shoulder path
    // must keep this world rotation although the anchor is turned by -40 and 5 degrees.
    const Quat before = box->transform().rotation();
    enter(point);

    EXPECT_EQ(box->transform().parent(), &shoulder->transform());
    EXPECT_EQ(box->transform().local_position(), (Vec3{0, 0, 0}));
    EXPECT_NEAR(std::abs(dot(box->transform().rotation(), before)), 1.0f, 1e-5f);
    EXPECT_TRUE(box->active_in_hierarchy());
    EXPECT_EQ(carry_weight(), 1);
}

TEST_F(MissionTriggersTest, BothAnchorFlagsEndOnTheShoulderWithTheHandsRotation) {
    auto& point = volume("PickUp");
    // With both flags the hand goes first and resets the local rotation, so the box takes the
    // hand's world rotation. Moving on to the shoulder keeps that world rotation and resets the
    // position only, so swapping the two steps would change the result.
    point.IsActiveOhterObject = point.Carry = point.handparent = point.SholderParent = true;
    enter(point);

    EXPECT_EQ(box->transform().parent(), &shoulder->transform());
    EXPECT_EQ(box->transform().local_position(), (Vec3{0, 0, 0}));
    EXPECT_NEAR(std::abs(dot(box->transform().rotation(), hand->transform().rotation())), 1.0f, 1e-5f);
    EXPECT_TRUE(box->active_in_hierarchy());
}

TEST_F(MissionTriggersTest, CarryWithoutAnchorsLeavesTheObjectAloneButRaisesThePose) {
    auto& point = volume("PickUp");
    // Carry alone governs the pose; the two anchor flags decide whether the box is moved and
    // switched on. With neither of them the box stays inactive at its place.
    point.IsActiveOhterObject = point.Carry = true;
    const Vec3 where = box->transform().position();
    enter(point);

    EXPECT_EQ(box->transform().parent(), &mission->transform());
    EXPECT_EQ(box->transform().position(), where);
    EXPECT_FALSE(box->active_self());
    EXPECT_EQ(carry_weight(), 1);
    EXPECT_TRUE(next->active_self());
}

TEST_F(MissionTriggersTest, AChainedStepWithoutCarryLowersThePoseAndTheObjectStaysInTheHand) {
    auto& first = volume("PickUp");
    first.IsActiveOhterObject = first.Carry = first.handparent = true;
    GameObject* after_second = &engine.create_object("Finish", mission);
    after_second->set_active(false);
    // The first point's next object is the second point.
    auto& second = volume("DropOff");
    second.IsActiveOhterObject = true;
    // Replaces the next object that volume() wired in, so that each of the two points activates
    // something different.
    second.NextObj = after_second;
    second.game_object().set_active(false);
    first.NextObj = &second.game_object();

    enter(first);
    // Fatal checks, because the second step proves nothing unless the first one has activated it
    // and raised the pose.
    ASSERT_TRUE(second.game_object().active_self());
    ASSERT_EQ(carry_weight(), 1);
    enter(second);
    // The pose follows the Carry flag of the step point just taken, so a step without it sets the
    // weight back to 0. Nothing detaches the box, which is still a child of the hand.
    EXPECT_EQ(carry_weight(), 0);
    EXPECT_EQ(box->transform().parent(), &hand->transform());
    EXPECT_TRUE(box->active_in_hierarchy());
    EXPECT_TRUE(after_second->active_self());
    EXPECT_FALSE(second.game_object().active_self());
}

TEST_F(MissionTriggersTest, TheDeActiveListIsSwitchedOffInOrderOnlyWhenFlagged) {
    GameObject* a = gate;
    GameObject* b = &engine.create_object("Barrier", mission);
    for (bool flagged : {false, true}) {
        SCOPED_TRACE(flagged ? "flagged" : "not flagged");
        a->set_active(true);
        b->set_active(true);
        // A step point switches itself off when taken, so each round needs a new volume. The two
        // objects are switched back on first, so the flagged round starts from the same state.
        auto& point = volume("Step");
        point.IsActiveOhterObject = true;
        point.IsDeActiveOhterObject = flagged;
        point.DeActive = {a, b};
        enter(point);
        EXPECT_EQ(a->active_self(), !flagged);
        EXPECT_EQ(b->active_self(), !flagged);
    }
}

// Adds a closing cut scene to the carrying scene. The flag and record are set after the base
// constructor has started level 4; set earlier, they would make the start play an opening cut
// scene in place of going straight to play.
struct CompletePointTest : MissionTriggersTest {
    CutSceneObjects* closing = nullptr;
    CompletePointTest() {
        stage.handler->have_cut_scene = true;
        closing = &stage.add_cut_scene(4);
    }
};

TEST_F(CompletePointTest, FiresTheClosingStepOnceAndStaysActive) {
    auto& point = volume("Goal");
    point.MissionCompletePoint = true;
    point.IsDeActiveOhterObject = true;
    point.DeActive = {gate};
    level_test::LogWindow log;
    enter(point);

    // CalledComplete is the latch that keeps the closing step to one run. A complete point stays
    // active and can be entered again, so switching off cannot do that job as it does for a step
    // point.
    EXPECT_TRUE(point.CalledComplete);
    EXPECT_EQ(exact_lines(log, "dd "), 1u);
    EXPECT_TRUE(closing->CutScene->active_self());
    EXPECT_TRUE(closing->LAstCutScene->active_self());
    EXPECT_FALSE(gate->active_self());
    EXPECT_TRUE(point.game_object().active_self());
    EXPECT_FALSE(next->active_self()) << "a complete point activates no next object";

    // Entering again, even after the closing objects were switched back on, changes nothing.
    gate->set_active(true);
    // Undoing the visible results makes a second run detectable. The player is still recognised,
    // giving two "ReachedPoint" lines, but the latch holds "dd " at one and leaves both objects as
    // set here.
    closing->LAstCutScene->set_active(false);
    enter(point);
    EXPECT_EQ(exact_lines(log, "dd "), 1u);
    EXPECT_EQ(exact_lines(log, "colisiono with ReachedPoint"), 2u);
    EXPECT_FALSE(closing->LAstCutScene->active_self());
    EXPECT_TRUE(gate->active_self());
}

TEST_F(CompletePointTest, BothFlagsActOnlyAsAStepPoint) {
    auto& point = volume("StepAndGoal");
    point.IsActiveOhterObject = true;
    // The step role is tested first and excludes the other: the volume switches itself off with
    // CalledComplete still false, so the closing step never starts from it.
    point.MissionCompletePoint = true;
    level_test::LogWindow log;
    enter(point);

    EXPECT_TRUE(next->active_self());
    EXPECT_FALSE(point.game_object().active_self());
    EXPECT_FALSE(point.CalledComplete);
    EXPECT_EQ(exact_lines(log, "dd "), 0u);
    EXPECT_FALSE(closing->CutScene->active_self());
}

TEST_F(CompletePointTest, ThePlayerWalkingIntoTheVolumeFiresIt) {
    auto& point = volume("Goal");
    point.MissionCompletePoint = true;
    point.game_object().get_component<physics::BoxCollider>()->set_size({3, 3, 3});
    // The box is 3 units deep and centred 4 units along z, so its near face is 4 - 1.5 = 2.5 units
    // from the character's position. The character has to walk before they touch.
    point.transform().set_position(c->object->transform().position() + Vec3{0, 1, 4});
    c->inputs->MoveInput({0, 1});
    int frames = 0;
    // Here the real frame loop moves the character and physics reports the contact. 180 frames is
    // the upper limit, so a volume that never fires fails the test instead of hanging it.
    for (; frames < 180 && !point.CalledComplete; ++frames) engine.frame(level_test::frame_time);
    EXPECT_TRUE(point.CalledComplete);
    EXPECT_GT(frames, 10) << "the volume starts out of reach";
    EXPECT_TRUE(closing->LAstCutScene->active_self());
}

TEST_F(MissionTriggersTest, ACharacterWithoutAnchorsIsNamedInTheError) {
    engine.destroy(*c->object->get_component<CarryPosition>());
    // The destroyed component is looked up again only after a frame has run, and the fatal check
    // makes sure that it is gone before the volume asks for it.
    engine.frame(level_test::frame_time);
    ASSERT_EQ(c->object->get_component<CarryPosition>(), nullptr);
    auto& point = volume("PickUp");
    point.IsActiveOhterObject = point.Carry = point.handparent = true;
    try {
        enter(point);
        // Reached only if enter returns normally. FAIL ends the test there, so the check on the
        // box below runs only after the expected error.
        FAIL() << "no error";
    } catch (const NullReference& e) {
        // The message must carry both the character's path in the scene and the component it
        // lacks, so that the faulty object can be found from the log alone.
        EXPECT_NE(std::string(e.what()).find("Level/Players/Player2"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("CarryPosition"), std::string::npos) << e.what();
    }
    // The error comes before the box is activated, so a failed pick-up leaves it switched off.
    EXPECT_FALSE(box->active_self());
}

// A volume with neither role only logs.
TEST_F(MissionTriggersTest, AVolumeWithNoRoleOnlyLogs) {
    auto& point = volume("Marker");
    level_test::LogWindow log;
    enter(point);
    EXPECT_EQ(exact_lines(log, "colisiono with ReachedPoint"), 1u);
    // Without a role the volume doesn't use itself up, so the player can enter it and be logged
    // again.
    EXPECT_TRUE(point.game_object().active_self());
    EXPECT_FALSE(next->active_self());
    EXPECT_EQ(carry_weight(), 0);
}

TEST_F(MissionTriggersTest, EnableAndDisableCompanionsActEachTimeTheirObjectIsEnabled) {
    GameObject& target_on = engine.create_object("LightsOn", mission);
    GameObject& target_off = engine.create_object("LightsOff", mission);
    GameObject& holder = engine.create_object("Switch", mission);
    // Both companions act on being enabled, so the holder stays off until their targets are
    // assigned.
    holder.set_active(false);
    holder.add_component<ObjectEnable>().Object = &target_on;
    holder.add_component<ObjectDisable>().Object = &target_off;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Each round puts the targets into the opposite state first, so the second round passes
        // only if the companions act again.
        target_on.set_active(false);
        target_off.set_active(true);
        holder.set_active(true);
        EXPECT_TRUE(target_on.active_self());
        EXPECT_FALSE(target_off.active_self());
        holder.set_active(false);
        EXPECT_TRUE(target_on.active_self()) << "disabling does not undo";
        EXPECT_FALSE(target_off.active_self());
    }
}

TEST_F(MissionTriggersTest, MarkerSpheresAreDrawnOnlyWhenCollectedAndOnlyByEnabledMarkers) {
    GameObject& spot = engine.create_object("Spot", mission);
    spot.transform().set_position({2, 1, 7});
    auto& marker = spot.add_component<DrawGizmos>();
    // The colour is given in bytes and drawn in fractions of 255: 51 / 255 = 0.2 and 102 / 255 =
    // 0.4, which gives the (1, 0, 0.2, 0.4) expected below.
    marker.GimozColor = {255, 0, 51, 102};
    marker.Size = 1.5f;
    GameObject& hidden = engine.create_object("HiddenSpot", mission);
    hidden.add_component<DrawGizmos>().set_enabled(false);

    // Drawing outside a collection (as in the running game) records nothing anywhere.
    marker.on_draw_gizmos();
    const ui::GizmoFrame frame = ui::gizmos::collect(engine);
    // Exactly one sphere: neither the direct call above nor the disabled marker may add another.
    // The check is fatal because the next line reads the first element.
    ASSERT_EQ(frame.spheres.size(), 1u);
    const ui::GizmoSphere& s = frame.spheres[0];
    EXPECT_EQ(s.center, (Vec3{2, 1, 7}));
    EXPECT_EQ(s.radius, 1.5f);
    EXPECT_TRUE(s.solid);
    EXPECT_EQ(s.color, (Color{1, 0, 0.2f, 0.4f}));

    // Switching off the object silences its marker just as disabling the component does.
    spot.set_active(false);
    EXPECT_TRUE(ui::gizmos::collect(engine).spheres.empty());
}

}  // namespace
