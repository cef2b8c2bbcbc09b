// The characters' controller: the action latch shared by punch and throw, the jump cycle, speed
// changes, the camera target's angles and the footstep and landing sounds.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "game/core/GameData.hpp"
#include "game/level_stage.hpp"
#include "platform/animation/animation_event.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/input/action_asset.hpp"
#include "platform/input/player_input.hpp"

namespace {

using namespace platform;
using level_test::Character;
using level_test::take_trigger;

// Drives a character through simulated frames and checks what its controller does with the inputs
// it is given. Each test writes to the character's inputs, steps the engine, then reads the
// controller, the animator's parameters and the scene objects, so an input takes effect only once
// a frame has run. Animation events are not played: the tests call their handlers, such as
// ResetAttack or OnFootstep, directly. The level number, the sound volume and the audio defaults
// are shared beyond one engine, so code that changes them has to put them back.
struct ThirdPersonControllerTest : ::testing::Test {
    Engine engine;
    GameObject& main_camera = engine.create_object("MainCamera");
    GameObject& ground = level_test::make_ground(engine);
    Character c;

    ThirdPersonControllerTest() {
        // The camera gets its tag before the character is created, and the heading tests rely on
        // this camera as the reference for travel.
        main_camera.set_tag("MainCamera");
        c = level_test::make_character(engine, "Player", nullptr, true);
    }
    // LevelNo is global and the attack variant test runs it up to 12, so every test hands level 1
    // on to the next.
    ~ThirdPersonControllerTest() override { GameData::LevelNo = 1; }

    // Tests that check exact arithmetic pass 0.125 or 0.25 instead, which binary floating point
    // holds without rounding.
    void frame(double dt = level_test::frame_time) { engine.frame(dt); }
    float yaw() const { return c.object->transform().euler_angles().y; }
};

// ---- the action latch -------------------------------------------------------------------------

TEST_F(ThirdPersonControllerTest, AttackWinsOverAThrowGivenInTheSameFrame) {
    frame();
    // Both inputs are given before a single frame runs, so the controller sees them together and
    // the order of these two calls cannot decide the winner.
    c.inputs->AttackInput();
    c.inputs->ThrowInput();
    frame();
    EXPECT_TRUE(take_trigger(*c.animator, "Punch"));
    EXPECT_FALSE(take_trigger(*c.animator, "throw"));
    EXPECT_TRUE(c.controller->FirstTimer);
    // A throw swaps the axe on the back for the one in the hand. Neither object may have changed,
    // which shows that no part of the throw step ran.
    EXPECT_FALSE(c.axe_real->active_self());
    EXPECT_TRUE(c.axe_back->active_self());

    // The throw stays pending behind the latch; the reset clears both inputs with the latch.
    frame();
    EXPECT_FALSE(take_trigger(*c.animator, "throw"));
    c.controller->ResetAttack();
    EXPECT_FALSE(c.controller->FirstTimer);
    EXPECT_FALSE(c.inputs->Attack);
    EXPECT_FALSE(c.inputs->Throw);
    // One more frame after the reset shows that the pending throw was dropped and not just
    // postponed until the latch opened.
    frame();
    EXPECT_FALSE(take_trigger(*c.animator, "Punch"));
    EXPECT_FALSE(take_trigger(*c.animator, "throw"));
    EXPECT_FALSE(c.axe_real->active_self());
}

TEST_F(ThirdPersonControllerTest, AThrowGivenWhileLatchedNeedsANewInputAfterTheReset) {
    frame();
    c.inputs->ThrowInput();
    frame();
    ASSERT_TRUE(take_trigger(*c.animator, "throw"));
    EXPECT_FALSE(c.axe_back->active_self());
    EXPECT_TRUE(c.axe_real->active_self());
    // Because the input stays set, the next ThrowInput writes a flag that is already true. The
    // latch alone keeps the throw from repeating on every frame.
    EXPECT_TRUE(c.inputs->Throw) << "the throw step leaves its input set";

    // Another press on the throw button while the latch is set changes nothing.
    c.axe_real->set_active(false);
    // The axe in the hand was switched off by hand just before this, so a second run of the throw
    // step would show itself by switching it on again.
    c.inputs->ThrowInput();
    frame();
    EXPECT_FALSE(take_trigger(*c.animator, "throw"));
    EXPECT_FALSE(c.axe_real->active_self());

    c.controller->ResetAttack();
    frame();
    EXPECT_FALSE(take_trigger(*c.animator, "throw")) << "the press given while latched is gone";
    EXPECT_FALSE(c.axe_real->active_self());

    // The reset cleared the old press along with the latch, so only this fresh one can start the
    // second throw.
    c.inputs->ThrowInput();
    frame();
    EXPECT_TRUE(take_trigger(*c.animator, "throw"));
    EXPECT_TRUE(c.axe_real->active_self());
    EXPECT_TRUE(c.controller->FirstTimer);
}

// One state in which both actions must be refused. The name becomes the suffix of the generated
// test's name, so it has to be unique and made of letters, digits or underscores.
struct RefusalCase {
    const char* name;
    bool airborne;
    bool sprint;
};

class ActionRefusal : public ThirdPersonControllerTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ActionRefusal, NeitherActionStarts) {
    // Six units up leaves ample room: at a gravity of 15 x 2.5 the three frames of this test drop
    // the character by only about 0.06, so it is still in the air for the last check.
    if (GetParam().airborne) c.object->transform().set_position({0, 6, 0});
    frame();
    // Checks the setup first, since a character that was unexpectedly in the air would refuse both
    // actions and let the sprint case pass for the wrong reason.
    ASSERT_EQ(c.controller->Grounded, !GetParam().airborne);
    c.inputs->sprint = GetParam().sprint;
    c.inputs->AttackInput();
    frame();
    EXPECT_FALSE(take_trigger(*c.animator, "Punch"));
    // Attack wins over a throw in the same frame, so a leftover attack would hide whether the
    // throw is refused on its own account.
    c.inputs->Attack = false;
    c.inputs->ThrowInput();
    frame();
    EXPECT_FALSE(take_trigger(*c.animator, "throw"));
    EXPECT_FALSE(c.axe_real->active_self());
    // A refused action must leave the latch open as well, or the next permitted one would be
    // blocked until a reset.
    EXPECT_FALSE(c.controller->FirstTimer);
}

INSTANTIATE_TEST_SUITE_P(Cases, ActionRefusal,
                         ::testing::Values(RefusalCase{"InTheAir", true, false}, RefusalCase{"Sprinting", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The levels with the two-handed punch come from the scene: whatever list it gives decides, and
// a level beyond the ten is as good as any.
TEST_F(ThirdPersonControllerTest, AttackVariantFollowsTheScenesSecondPunchLevels) {
    // The first list stays within ten levels, the second names level 11, and the empty one must
    // give the ordinary punch everywhere.
    const std::vector<std::vector<int>> lists = {{3, 5, 8, 9, 10}, {2, 11}, {}};
    frame();
    for (const auto& list : lists) {
        // The list is replaced while the game is running, so the controller has to consult it at
        // each punch and not keep a copy from its start.
        c.controller->SecondPunchLevels = list;
        for (int level = 1; level <= 12; ++level) {
            SCOPED_TRACE(testing::Message() << "level " << level << " of " << testing::PrintToString(list));
            GameData::LevelNo = level;
            // The value -1 is neither variant, so reading 0 afterwards proves that this punch
            // wrote it. Without this, a 0 left by the previous level would pass unnoticed.
            c.animator->set_integer("AttackType", -1);
            c.inputs->AttackInput();
            frame();
            EXPECT_TRUE(take_trigger(*c.animator, "Punch"));
            const bool second = std::find(list.begin(), list.end(), level) != list.end();
            // With the first list, level 3 expects 1 and level 4 expects 0.
            EXPECT_EQ(c.animator->get_integer("AttackType"), second ? 1 : 0);
            // Opens the latch for the next pass; otherwise only the first of the 36 punches would
            // start.
            c.controller->ResetAttack();
        }
    }
}

TEST_F(ThirdPersonControllerTest, WithoutAnAnimatorTheStepsRunAndParametersAreSkipped) {
    // The animator goes before the first frame, so from here on the test must judge by the latch,
    // the position and the axe and may not touch c.animator.
    engine.destroy(*c.animator);
    frame();
    c.inputs->AttackInput();
    c.inputs->MoveInput({0, 1});
    for (int f = 0; f < 30; ++f) frame();
    EXPECT_TRUE(c.controller->FirstTimer);
    // Half a second at full speed would cover 1 unit. Closing a sixth of the gap to speed 2 on
    // each frame gives about 0.83, so 0.5 leaves a margin.
    EXPECT_GT(c.object->transform().position().z, 0.5f);
    c.controller->ResetAttack();
    c.inputs->Attack = false;
    c.inputs->ThrowInput();
    frame();
    EXPECT_TRUE(c.axe_real->active_self());
}

// ---- jumping ------------------------------------------------------------------------------------

TEST_F(ThirdPersonControllerTest, AJumpGivenInTheAirIsDiscarded) {
    c.object->transform().set_position({0, 8, 0});
    frame();
    ASSERT_FALSE(c.controller->Grounded);
    c.inputs->JumpInput(true);
    frame();
    // A press that survived the fall would fire on landing, long after it was given.
    EXPECT_FALSE(c.inputs->jump);
    // The time-out is held at its full value in the air, so the countdown to the next jump begins
    // only on the ground.
    EXPECT_FLOAT_EQ(c.controller->jump_timeout_delta(), c.controller->JumpTimeout);
    EXPECT_LT(c.controller->vertical_velocity(), 0.0f);
}

TEST_F(ThirdPersonControllerTest, AHeldJumpStartsWhenTheTimeoutHasRunDown) {
    const double dt = 0.125;
    // This comes to -4.6875 per frame, large enough for a missing or doubled gravity step to stand
    // out in the sums below.
    const float gravity_step = -15.0f * 2.5f * float(dt);
    c.inputs->JumpInput(true);
    // 0.5 s of time-out in steps of 0.125: four grounded frames wait, the fifth jumps.
    for (int f = 1; f <= 4; ++f) {
        SCOPED_TRACE(f);
        frame(dt);
        EXPECT_TRUE(c.controller->Grounded);
        EXPECT_TRUE(c.inputs->jump) << "a jump held on the ground stays set";
        // The remaining time runs 0.375, 0.25, 0.125, 0. The fourth frame only reaches zero, and
        // the jump comes on the one after it.
        EXPECT_FLOAT_EQ(c.controller->jump_timeout_delta(), 0.5f - 0.125f * float(f));
        // Pressed to the ground at -2 once falling (the first frame starts from rest).
        EXPECT_FLOAT_EQ(c.controller->vertical_velocity(), (f == 1 ? 0.0f : -2.0f) + gravity_step);
        EXPECT_FALSE(c.animator->get_bool("Jump"));
    }
    frame(dt);
    // Jump speed sqrt(1.2 x 2 x 15) = 6, then this frame's gravity.
    EXPECT_FLOAT_EQ(c.controller->vertical_velocity(), 6.0f + gravity_step);
    EXPECT_TRUE(c.animator->get_bool("Jump"));
    frame(dt);
    EXPECT_GT(c.object->transform().position().y, 0.1f);
}

// ---- speed ----------------------------------------------------------------------------------------

TEST_F(ThirdPersonControllerTest, SpeedApproachesInThreeDecimalStepsAndSnapsToTheTarget) {
    frame();
    c.inputs->MoveInput({0, 1});
    frame();
    // The exact result is 0.33333, and rounding makes it 0.333. The next frame starts from the
    // rounded value: 0.333 + 1.667 / 6 = 0.6108, stored as 0.611.
    EXPECT_FLOAT_EQ(c.controller->speed(), 0.333f) << "lerp(0, 2, 10/60) rounded to three decimals";
    bool snapped = false;
    for (int f = 0; f < 120 && !snapped; ++f) {
        frame();
        // Exact equality is intended, as the snap assigns the target itself. Rounding alone would
        // stall just short of 2, once a sixth of the remaining gap fell below half a thousandth.
        snapped = c.controller->speed() == c.controller->MoveSpeed;
        if (!snapped) {
            // In thousandths, a speed with three decimals is a whole number up to float error,
            // which the tolerance below allows for.
            float milli = c.controller->speed() * 1000.0f;
            EXPECT_NEAR(milli, std::round(milli), 1e-3f) << "not within 0.1 yet: three decimals";
        }
    }
    EXPECT_TRUE(snapped) << "speed " << c.controller->speed();
    frame();
    EXPECT_EQ(c.controller->speed(), 2.0f);

    // The move input is still held, so only the target speed changes and the same approach has to
    // end exactly on the new one.
    c.inputs->SprintInput(true);
    for (int f = 0; f < 120; ++f) frame();
    EXPECT_EQ(c.controller->speed(), c.controller->SprintSpeed);
}

TEST_F(ThirdPersonControllerTest, WithoutMoveInputItDeceleratesAndKeepsItsHeading) {
    frame();
    c.inputs->MoveInput({1, 0});
    // Two seconds let both the speed and the turn settle, so the checks after letting go start
    // from a steady state.
    for (int f = 0; f < 120; ++f) frame();
    ASSERT_EQ(c.controller->speed(), 2.0f);
    ASSERT_NEAR(yaw(), 90.0f, 0.01f);
    const float heading = yaw();

    c.inputs->MoveInput({0, 0});
    Vec3 before = c.object->transform().position();
    frame();
    EXPECT_NEAR(c.controller->speed(), 1.667f, 1e-4f) << "lerp(2, 0, 10/60) rounded to three decimals";
    // The comparison is exact because the heading must not be touched at all without move input; a
    // turn back towards yaw 0 would show even in its first small step.
    EXPECT_EQ(yaw(), heading);
    EXPECT_FLOAT_EQ(c.controller->target_rotation(), 90.0f);
    Vec3 after = c.object->transform().position();
    // At 1.667 units per second one frame covers about 0.028, just above this limit.
    EXPECT_GT(after.x - before.x, 0.02f) << "still travelling along its heading";
    EXPECT_NEAR(after.z, before.z, 1e-4f);

    for (int f = 0; f < 120; ++f) frame();
    // The snap has to work at a target of zero too, or the character would creep on and the blend
    // would never settle at idle.
    EXPECT_EQ(c.controller->speed(), 0.0f);
    EXPECT_EQ(c.controller->animation_blend(), 0.0f);
    EXPECT_EQ(yaw(), heading);
}

// ---- the ground test and the heading ---------------------------------------------------------------

struct GroundCase {
    const char* name;
    float height;  // of the character's origin above the ground's top
    bool ground_on_mask;
    bool ground_is_trigger;
    bool grounded;
};

class GroundTest : public ThirdPersonControllerTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundTest, TheSphereSitsAboveTheOriginAndSeesOnlySolidGroundLayers) {
    const GroundCase& p = GetParam();
    // Layer 3 stands for a layer outside the controller's ground mask. The collider stays solid,
    // so the layer alone must make the test fail to find it.
    if (!p.ground_on_mask) ground.set_layer(3);
    ground.get_component<Collider>()->set_is_trigger(p.ground_is_trigger);
    // At height 0.1 the sphere's lowest point is 0.1 + 0.14 - 0.28 = -0.04, inside the ground. At
    // 0.2 it is 0.06 above the surface and finds nothing.
    c.object->transform().set_position({0, p.height, 0});
    // The ground test runs after the jump step: its result is the frame's last word.
    frame();
    EXPECT_EQ(c.controller->Grounded, p.grounded);
    EXPECT_EQ(c.animator->get_bool("Grounded"), p.grounded);
}

// Radius 0.28 around a point 0.14 above the origin reaches 0.14 below it.
INSTANTIATE_TEST_SUITE_P(Cases, GroundTest,
                         ::testing::Values(GroundCase{"Standing", 0.0f, true, false, true},
                                           GroundCase{"JustAbove", 0.1f, true, false, true},
                                           GroundCase{"BeyondTheSphere", 0.2f, true, false, false},
                                           GroundCase{"OtherLayer", 0.0f, false, false, false},
                                           GroundCase{"TriggerVolume", 0.0f, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThirdPersonControllerTest, TravelIsRelativeToTheMainCamerasHeading) {
    // The downward tilt of 20 must have no effect on travel; only the 90 about the vertical axis
    // counts, which turns forward input into movement along x.
    main_camera.transform().set_euler_angles({20, 90, 0});
    frame();
    c.inputs->MoveInput({0, 1});
    for (int f = 0; f < 90; ++f) frame();
    EXPECT_NEAR(c.controller->target_rotation(), 90.0f, 1e-3f);
    EXPECT_NEAR(yaw(), 90.0f, 0.01f);
    Vec3 p = c.object->transform().position();
    EXPECT_GT(p.x, 1.5f);
    EXPECT_NEAR(p.z, 0.0f, 0.05f);

    // From 90 towards 300 the short way is down through 0, not up through 180.
    main_camera.transform().set_euler_angles({0, 300, 0});
    frame();
    EXPECT_NEAR(c.controller->target_rotation(), 300.0f, 1e-3f);
    // The way down is 150 degrees and the way up 210. A single frame is enough to tell them apart:
    // any yaw above 90 would mean the long way was taken.
    EXPECT_LT(yaw(), 90.0f);
    for (int f = 0; f < 90; ++f) frame();
    EXPECT_NEAR(yaw(), 300.0f, 0.01f);
}

TEST_F(ThirdPersonControllerTest, WithTheKeyboardAndMouseSchemeLookIsNotScaledByFrameTime) {
    // The object is inactive while PlayerInput is added, so its actions and default scheme are in
    // place before it becomes active.
    c.object->set_active(false);
    auto& player_input = c.object->add_component<input::PlayerInput>();
    player_input.set_actions_asset(Assets::load<input::InputActionAsset>("input/ThirdPersonActions.inputactions"));
    player_input.default_scheme = "KeyboardMouse";
    c.object->set_active(true);
    frame();
    ASSERT_TRUE(c.controller->IsCurrentDeviceMouse());
    c.inputs->LookInput({10, 4});
    frame(0.25);
    // Scaled by the frame's 0.25 s, the angles would be 2.5 and 1 instead of 10 and 4.
    EXPECT_FLOAT_EQ(c.controller->camera_target_yaw(), 10);
    EXPECT_FLOAT_EQ(c.controller->camera_target_pitch(), 4);
}

TEST_F(ThirdPersonControllerTest, AttackCollidersFollowTheAnimationEvents) {
    GameObject& fist = engine.create_object("AttackCollider", c.object);
    fist.set_tag("Punch");
    c.controller->AttackCollider = {&fist.add_component<physics::BoxCollider>()};
    // The collider's object starts switched off, so finding it active below can only be the work
    // of OnCollider.
    fist.set_active(false);
    frame();
    c.controller->OnCollider();
    EXPECT_TRUE(fist.active_self());
    c.controller->ResetAttack();
    EXPECT_FALSE(fist.active_self());
}

TEST_F(ThirdPersonControllerTest, APauseWhileWalkingLeavesTheCharacterWhereItWas) {
    frame();
    c.inputs->MoveInput({0, 1});
    c.inputs->LookInput({30, 10});
    for (int f = 0; f < 60; ++f) frame();
    const Vec3 at = c.object->transform().position();
    // After one second at 10 per second the pitch is about 10, far from its stop at 70. Half a
    // second of unscaled look would therefore show as 5 more and not be hidden by the limit.
    const float pitch = c.controller->camera_target_pitch();
    engine.time().set_time_scale(0);
    for (int f = 0; f < 30; ++f) frame();
    EXPECT_EQ(c.object->transform().position(), at);
    EXPECT_FLOAT_EQ(c.controller->camera_target_pitch(), pitch) << "look without a mouse follows scaled time";
    engine.time().set_time_scale(1);
    for (int f = 0; f < 30; ++f) frame();
    // Paused frames last zero seconds. A division by that time would give infinity or NaN, which
    // the speed's approach would then carry into every later frame.
    EXPECT_TRUE(std::isfinite(c.controller->speed()));
    EXPECT_EQ(c.controller->speed(), 2.0f);
    EXPECT_GT(c.object->transform().position().z, at.z + 0.5f);
}

// ---- the camera target -----------------------------------------------------------------------------

struct LookCase {
    const char* name;
    Vec2 look;  // applied per second without a mouse
    bool locked;
    std::vector<float> pitch;  // after each frame of 0.25 s
    // Must be as long as the pitch list: the loop counts the pitch entries and uses the same index
    // for both.
    std::vector<float> yaw;
};

class CameraLook : public ThirdPersonControllerTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(CameraLook, AnglesAfterEachFrame) {
    const LookCase& p = GetParam();
    c.controller->LockCameraPosition = p.locked;
    // The look is given once and stays in force, so each frame adds the same amount again.
    c.inputs->LookInput(p.look);
    for (std::size_t f = 0; f < p.pitch.size(); ++f) {
        SCOPED_TRACE(f);
        frame(0.25);
        EXPECT_FLOAT_EQ(c.controller->camera_target_pitch(), p.pitch[f]);
        EXPECT_FLOAT_EQ(c.controller->camera_target_yaw(), p.yaw[f]);
        Quat expected = Quat::euler({p.pitch[f], p.yaw[f], 0});
        Quat actual = c.camera_target->transform().rotation();
        // A quaternion and its negative are the same rotation, and an extra full turn, as in a yaw
        // of 640 against 280, flips the sign. The absolute value accepts both.
        EXPECT_NEAR(std::abs(dot(expected, actual)), 1.0f, 1e-5f);
    }
}

// Each frame adds a quarter of the look value. With 1000 the yaw goes 250, then 500 - 360 = 140,
// then 390 - 360 = 30. With 4000 it goes 1000 - 360 = 640, then 1640 - 360 = 1280: only one turn
// is taken off per frame, so the yaw may stay above 360.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraLook,
    ::testing::Values(LookCase{"PitchStopsAtTheTop", {0, 400}, false, {70, 70}, {0, 0}},
                      LookCase{"PitchStopsAtTheBottom", {0, -400}, false, {-30, -30}, {0, 0}},
                      LookCase{"YawFoldsOnceBeyond360", {1000, 0}, false, {0, 0, 0}, {250, 140, 30}},
                      LookCase{"YawGrowsBeyondOneFold", {4000, 0}, false, {0, 0}, {640, 1280}},
                      LookCase{"NegativeYawFolds", {-1000, 0}, false, {0, 0}, {-250, -140}},
                      LookCase{"LockedCameraIgnoresLook", {400, 400}, true, {0}, {0}},
                      LookCase{"LookBelowThresholdIgnored", {0.07f, 0.07f}, false, {0}, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- footstep and landing sounds ---------------------------------------------------------------------

TEST_F(ThirdPersonControllerTest, OnlyEventsFromClipsAboveHalfWeightPlaySounds) {
    audio::AudioSettings settings;
    settings.output = audio::AudioOutput::capture;
    // The defaults are static, so they are set before this test asks the engine for its audio
    // system and put back at the end for the tests that follow.
    audio::AudioSystem::set_defaults(settings);
    auto& sound = engine.system<audio::AudioSystem>();
    c.controller->FootstepAudioClips = {Assets::load<audio::AudioClip>("audio/footstep1.wav"),
                                        Assets::load<audio::AudioClip>("audio/footstep2.wav")};
    c.controller->LandingAudioClip = Assets::load<audio::AudioClip>("audio/land.wav");
    frame();

    animation::AnimationEvent half;
    // Exactly one half is the boundary and must stay silent, so during an even blend of two clips
    // neither one sounds.
    half.clip_weight = 0.5f;
    animation::AnimationEvent more;
    more.clip_weight = 0.51f;

    c.controller->OnFootstep(half);
    c.controller->OnLand(half);
    EXPECT_EQ(sound.active_voices(), 0);
    c.controller->OnFootstep(more);
    EXPECT_EQ(sound.active_voices(), 1);
    c.controller->OnLand(more);
    // No frame runs between the calls, so the footstep's voice is still active and the landing
    // adds a second.
    EXPECT_EQ(sound.active_voices(), 2);

    c.controller->FootstepAudioClips.clear();
    c.controller->OnFootstep(more);
    EXPECT_EQ(sound.active_voices(), 2) << "no footstep clips: nothing to pick";
    audio::AudioSystem::set_defaults({});
}

TEST_F(ThirdPersonControllerTest, StepsFollowTheMenusSoundVolume) {
    audio::AudioSettings settings;
    settings.output = audio::AudioOutput::capture;
    audio::AudioSystem::set_defaults(settings);
    auto& sound = engine.system<audio::AudioSystem>();
    // With a single clip there is nothing to choose from, so the peaks measured below come from
    // the same samples and can be compared.
    c.controller->FootstepAudioClips = {Assets::load<audio::AudioClip>("audio/footstep1.wav")};
    frame();
    animation::AnimationEvent step;
    step.clip_weight = 1;
    // Sets the volume, plays one step, renders the output and returns its loudest sample. It
    // leaves SoundSen changed, so the old value is saved before the first call and restored after
    // the last.
    auto peak_of_a_step = [&](float sound_volume) {
        GameData::SoundSen = sound_volume;
        c.controller->OnFootstep(step);
        float peak = 0;
        for (float sample : sound.render(sound.sample_rate())) peak = std::max(peak, std::fabs(sample));
        return peak;
    };
    const float kept = GameData::SoundSen;
    const float full = peak_of_a_step(1);
    // Without this check a silent clip would pass the half-volume comparison, as 0 is half of 0.
    EXPECT_GT(full, 0);
    EXPECT_NEAR(peak_of_a_step(0.5f), full / 2, full * 0.05f);
    EXPECT_EQ(peak_of_a_step(0), 0) << "Sound off silences the steps";
    GameData::SoundSen = kept;
    audio::AudioSystem::set_defaults({});
}

}  // namespace
