// The touch character's controller: heading taken from the stick and the cached camera, the
// short way round the wrap, walk and run speeds from "Run", and a released stick that keeps the
// fall and the heading.
#include <cmath>

#include "free_look_stage.hpp"

namespace {

using namespace platform;
using free_look_test::FreeLookStage;

// One frame runs before each test body, so the controller's start is already over and headings set
// by a test act on the next frame's movement step.
struct FreeLookControllerTest : FreeLookStage {
    FreeLookControllerTest() {
        add_controller();
        frame();  // start
    }
};

constexpr float tolerance = 1e-4f;

TEST_F(FreeLookControllerTest, StickUpFollowsTheCameraHeadingAndTheBodyMovesAlongItAtOnce) {
    set_heading(camera, 30);
    hold_stick({0, 1});
    frame();
    EXPECT_NEAR(controller->target_rotation(), 30.0f, tolerance);
    // Headings run clockwise from +z, so sine gives x and cosine gives z: 30 degrees at walking
    // speed 2 is about (1.0, 0, 1.732).
    const Vec3 expected = Vec3{std::sin(30 * deg2rad), 0, std::cos(30 * deg2rad)} * 2.0f;
    EXPECT_NEAR(body.velocity().x, expected.x, tolerance);
    EXPECT_NEAR(body.velocity().z, expected.z, tolerance);
    // The hero began at 0, so the two strict bounds rule out both a jump to the target and no turn
    // at all.
    EXPECT_LT(heading(), 30.0f) << "the visible heading only catches up";
    EXPECT_GT(heading(), 0.0f);
}

TEST_F(FreeLookControllerTest, StickRightIsNinetyDegreesClockwiseFromTheCamera) {
    set_heading(camera, 30);
    hold_stick({1, 0});
    frame();
    EXPECT_NEAR(controller->target_rotation(), 120.0f, tolerance);
    EXPECT_NEAR(body.velocity().x, 2.0f * std::sin(120 * deg2rad), tolerance);
}

// The character always turns the short way; exactly opposite counts as a positive turn.
struct HeadingWrapCase {
    float from, to, turn;
};

class FreeLookHeadingWrapTest : public FreeLookControllerTest,
                                public ::testing::WithParamInterface<HeadingWrapCase> {};

TEST_P(FreeLookHeadingWrapTest, TurnsTheShortWayAndSettlesOnTheTarget) {
    const HeadingWrapCase c = GetParam();
    set_heading(hero, c.from);
    set_heading(camera, c.to);
    hold_stick({0, 1});
    const float start = heading();
    // At 180 apart, rounding in the set-up could flip the sign and make the other way round the
    // short one, so the test stops here instead of failing in the loop.
    ASSERT_NEAR(delta_angle(start, camera.transform().euler_angles().y), c.turn, 1e-3f)
        << "the set-up is the case's turn apart, exactly opposite counting as positive";
    float turned = 0;
    // A hundred frames of 0.02 s give the smoothing two seconds to settle. Steps go through
    // delta_angle, so passing from 359 to 1 counts as +2, not -358.
    for (int i = 0; i < 100; ++i) {
        const float before = heading();
        frame();
        const float step = delta_angle(before, heading());
        EXPECT_GE(step, -tolerance) << "step " << i << " turned back from " << before << " to " << heading();
        turned += step;
    }
    // The sum tells +20 from -340, which end on the same heading. The next check compares end
    // points alone: 350 + 20 = 370 is the same as 10.
    EXPECT_NEAR(turned, c.turn, 0.01f);
    EXPECT_NEAR(delta_angle(start + c.turn, heading()), 0.0f, 0.01f);
    EXPECT_NEAR(std::fabs(hero.transform().euler_angles().x) + std::fabs(hero.transform().euler_angles().z), 0.0f,
                tolerance)
        << "a pure heading, no tilt";
}

INSTANTIATE_TEST_SUITE_P(Wrap, FreeLookHeadingWrapTest,
                         ::testing::Values(HeadingWrapCase{350, 10, 20}, HeadingWrapCase{10, 190, 180}));

TEST_F(FreeLookControllerTest, RunHeldSwitchesBetweenWalkingAndRunningSpeed) {
    hold_stick({0, 1});
    struct Step {
        bool run;
        float speed;
    };
    // Going back to walking shows that the run speed does not stick. The key changes before the
    // frame, so that same frame must use the new speed.
    for (Step s : {Step{false, 2.0f}, Step{true, 5.0f}, Step{false, 2.0f}}) {
        if (s.run)
            input().key_down("LeftShift");
        else
            input().key_up("LeftShift");
        frame();
        EXPECT_FLOAT_EQ(controller->player_speed(), s.speed) << "run " << s.run;
        EXPECT_NEAR(length(horizontal_velocity()), s.speed, tolerance) << "run " << s.run;
        EXPECT_EQ(animator.get_bool("isPlayerRunning"), s.run);
    }
}

TEST_F(FreeLookControllerTest, AReleasedStickKeepsTheFallAndTheHeadingAndShowsNoRunning) {
    set_heading(hero, 40);
    input().key_down("LeftShift");
    hold_stick({0, 1});
    frame();
    // The hero is partway from 40 to the camera's 0, so the smoothing holds a speed. If it were
    // zero, the later check that it is left alone would prove nothing.
    const float turning = controller->rotation_velocity();
    ASSERT_NE(turning, 0.0f);

    hold_stick({0, 0});
    // Sideways speed is put in by hand so that the zeroes below must come from the controller. The
    // stage turns gravity off, so the fall should stay at -3.
    body.set_velocity({1, -3, 4});
    const float held = heading();
    frame();
    EXPECT_FLOAT_EQ(body.velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(body.velocity().z, 0.0f);
    EXPECT_NEAR(body.velocity().y, -3.0f, tolerance) << "the character still falls";
    EXPECT_FLOAT_EQ(heading(), held);
    EXPECT_FLOAT_EQ(controller->rotation_velocity(), turning) << "the smoothing state is left alone";
    EXPECT_FLOAT_EQ(controller->player_speed(), 0.0f);
    EXPECT_FALSE(animator.get_bool("isPlayerRunning")) << "Run is held but the character stands";
    EXPECT_FLOAT_EQ(animator.get_float("Speed"), 0.0f);
}

TEST_F(FreeLookControllerTest, AStickPushedToTheEdgeChangesTheBlendButNotTheSpeed) {
    // This goes through the joystick's own press handler, unlike hold_stick: 100 units right of
    // centre ÷ 200 × 5.5 = 2.75.
    press_stick({1060, 540});  // the right edge of the 200-wide stick
    frame();
    EXPECT_FLOAT_EQ(animator.get_float("Speed"), 2.75f);
    EXPECT_NEAR(length(horizontal_velocity()), 2.0f, tolerance);
}

TEST_F(FreeLookControllerTest, KeepsTheCameraItFoundAtStart) {
    // With the tag moved, a fresh lookup would find the camera at 90 and give a target of 90; 0
    // shows the first one is still in use.
    camera.set_tag("Untagged");
    GameObject& cut_scene = engine.create_object("CutSceneCamera");
    cut_scene.set_tag("MainCamera");
    set_heading(cut_scene, 90);
    hold_stick({0, 1});
    frame();
    EXPECT_NEAR(controller->target_rotation(), 0.0f, tolerance);
}

// ---- scene set-up faults --------------------------------------------------------------------

TEST(FreeLookControllerSetUp, AMissingJoystickOrRunActionIsReportedOnTheCharacterAndPlayGoesOn) {
    Engine engine;
    engine.create_object("Main Camera").set_tag("MainCamera");
    GameObject& hero = engine.create_object("BareHero");
    hero.add_component<physics::Rigidbody>();
    hero.add_component<input::PlayerInput>();  // no action set at all
    hero.add_component<animation::Animator>();
    hero.add_component<PlayerControllerWithFreeLookCamera>();
    // Opened before the first frame so that it also holds what start reports.
    level_test::LogWindow log;
    for (int i = 0; i < 3; ++i) engine.frame(free_look_test::step);
    EXPECT_GE(log.count("PlayerControllerWithFreeLookCamera.start on 'BareHero'"), 1u);
    EXPECT_GE(log.count("PlayerControllerWithFreeLookCamera.fixed_update on 'BareHero'"), 1u)
        << "the missing joystick is named too";
    EXPECT_EQ(engine.time().frame_count(), 3);
}

}  // namespace
