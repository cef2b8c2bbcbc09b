// The character's input components: the player-input messages, the on-screen relay and the
// pointer lock; and the top-down mover of the 2D world.
#include <cmath>

#include <gtest/gtest.h>

#include "game/level_stage.hpp"
#include "game/player/PlayerController.hpp"
#include "game/player/UICanvasControllerInput.hpp"
#include "platform/input/input_system.hpp"
#include "platform/physics/physics2d.hpp"

namespace {

using namespace platform;

// The references point at objects the engine creates, so the engine has to be declared first.
struct CharacterInputsTest : ::testing::Test {
    Engine engine;
    GameObject& character = engine.create_object("Player");
    MirevaleInputs& inputs = character.add_component<MirevaleInputs>();
};

TEST_F(CharacterInputsTest, PlayerInputMessagesFillTheInputs) {
    engine.send_message(character, "OnMove", Value(Vec2{0.5f, -1}));
    engine.send_message(character, "OnLook", Value(Vec2{3, 4}));
    engine.send_message(character, "OnJump", Value(true));
    // Sprint arrives as a number where jump arrives as a bool: 1.0 counts as pressed and, further
    // down, 0.0 as released.
    engine.send_message(character, "OnSprint", Value(1.0));
    engine.send_message(character, "OnAttack", Value(false));
    EXPECT_EQ(inputs.move, (Vec2{0.5f, -1}));
    EXPECT_EQ(inputs.look, (Vec2{3, 4}));
    EXPECT_TRUE(inputs.jump);
    EXPECT_TRUE(inputs.sprint);
    EXPECT_TRUE(inputs.Attack) << "any attack message sets it";

    engine.send_message(character, "OnJump", Value(false));
    engine.send_message(character, "OnSprint", Value(0.0));
    EXPECT_FALSE(inputs.jump);
    EXPECT_FALSE(inputs.sprint);

    inputs.cursorInputForLook = false;
    // A blocked look message leaves the last value, (3, 4), in place rather than resetting it to
    // zero.
    engine.send_message(character, "OnLook", Value(Vec2{9, 9}));
    EXPECT_EQ(inputs.look, (Vec2{3, 4})) << "look from the pointer is off";
}

TEST_F(CharacterInputsTest, TheOnScreenRelayForwardsAndSetsActionsOnlyWhenClear) {
    auto& relay = engine.create_object("Controls").add_component<UICanvasControllerInput>();
    relay.characterInputs = &inputs;
    relay.VirtualMoveInput({1, 0});
    relay.VirtualLookInput({0, 2});
    relay.VirtualJumpInput(true);
    relay.VirtualSprintInput(true);
    relay.VirtualAttack();
    relay.VirtualThrow();
    EXPECT_EQ(inputs.move, (Vec2{1, 0}));
    EXPECT_EQ(inputs.look, (Vec2{0, 2}));
    EXPECT_TRUE(inputs.jump);
    EXPECT_TRUE(inputs.sprint);
    EXPECT_TRUE(inputs.Attack);
    EXPECT_TRUE(inputs.Throw);
    // The flags are still set from the first calls, as nothing has consumed them. A second press
    // must leave them set and not toggle them off.
    relay.VirtualAttack();
    relay.VirtualThrow();
    EXPECT_TRUE(inputs.Attack);
    EXPECT_TRUE(inputs.Throw);
}

TEST_F(CharacterInputsTest, FocusAndSetCursorStateLockOrReleaseThePointer) {
    auto& input = input::InputSystem::of(engine);
    inputs.SetCursorState(true);
    EXPECT_TRUE(input.cursor_locked());
    // Pausing the application is how these tests take focus away, and resuming gives it back.
    engine.application_pause(true);
    EXPECT_FALSE(input.cursor_locked()) << "losing focus releases it";
    engine.application_pause(false);
    EXPECT_TRUE(input.cursor_locked()) << "on focus cursorLocked decides";
    // Changes only the field, without calling SetCursorState, so the next return of focus has to
    // read it afresh instead of repeating the earlier lock.
    inputs.cursorLocked = false;
    engine.application_pause(true);
    engine.application_pause(false);
    EXPECT_FALSE(input.cursor_locked());
}

// ---- the top-down mover ---------------------------------------------------------------------------

struct TopDownCase {
    const char* name;
    float speed;
    Vec2 axes;
    float distance_per_second;
    bool running;
};

class TopDownMover : public ::testing::TestWithParam<TopDownCase> {};

TEST_P(TopDownMover, MovesAtSpeedInTheHeldDirection) {
    const TopDownCase& p = GetParam();
    Engine engine;
    GameObject& hero = engine.create_object("Hero");
    auto& body = hero.add_component<physics::Rigidbody2D>();
    // A kinematic body is not moved by gravity or forces, so the distance measured below comes
    // from the controller alone.
    body.set_body_type(physics::BodyType2D::kinematic);
    auto& animator = hero.add_component<animation::Animator>();
    // The controller needs no states or clips here, just the one parameter that is read back at
    // the end.
    animator.set_controller(level_test::parameters_only({{"isRunning", "bool"}}));
    hero.add_component<PlayerController>().speed = p.speed;
    auto& input = input::InputSystem::of(engine);
    input.set_virtual_axis("Horizontal", p.axes.x);
    input.set_virtual_axis("Vertical", p.axes.y);

    // One frame runs before the start is taken, so setup is not measured. The next 50 frames of
    // 0.02 s make one second, and the distance moved equals the speed.
    engine.frame(0.02);
    const Vec2 start = body.position();
    engine.run_frames(50, 0.02);
    const Vec2 moved = body.position() - start;
    // At speed 3 one frame covers 0.06, so a tolerance of 0.05 still notices a whole missing or
    // extra step.
    EXPECT_NEAR(length(moved), p.distance_per_second, 0.05f);
    // Without movement there is no direction, and scaling to unit length would divide by zero.
    if (p.distance_per_second > 0) {
        Vec2 expected_direction = p.axes * (1.0f / length(p.axes));
        // The dot product of two unit vectors is 1 only when they point the same way, so this
        // checks direction apart from distance.
        EXPECT_NEAR(dot(moved * (1.0f / length(moved)), expected_direction), 1.0f, 1e-4f);
    }
    EXPECT_EQ(animator.get_bool("isRunning"), p.running);
}

// Axes give direction only: (1, 1) covers 3 and not 4.24, and (0, -0.1) also covers the full 3.
// The zero-speed case shows that isRunning follows the held input, not the actual movement.
INSTANTIATE_TEST_SUITE_P(Cases, TopDownMover,
                         ::testing::Values(TopDownCase{"Straight", 3, {1, 0}, 3, true},
                                           TopDownCase{"DiagonalIsNoFaster", 3, {1, 1}, 3, true},
                                           TopDownCase{"SmallInputFullSpeed", 3, {0, -0.1f}, 3, true},
                                           TopDownCase{"ZeroSpeedStillRuns", 0, {1, 0}, 0, true},
                                           TopDownCase{"NoInput", 3, {0, 0}, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
