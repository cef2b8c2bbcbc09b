// Named axes (keys smoothed, mouse movement, sticks) and the virtual axes that override them.
#include "platform/input/virtual_input.hpp"

#include "input_fixture.hpp"

namespace input_test {
namespace {

using AxisTest = InputTest;

// Checks named axes, which turn keys, mouse movement and sticks into single numbers, and the
// virtual axes that take their place while registered. Device events count once frame() runs; each
// frame is a sixtieth of a second, which sets how far a key axis moves. Virtual axes take effect
// as soon as they are set.
TEST_F(AxisTest, KeyAxesRiseAndFallAtThreeUnitsPerSecond) {
    input.key_down("d");
    frame();
    EXPECT_NEAR(input.get_axis("Horizontal"), 3.0f / 60, 1e-5f);
    EXPECT_FLOAT_EQ(input.get_axis_raw("Horizontal"), 1);
    // Each frame adds 3/60 = 0.05, so ten frames make 0.5. Twenty more would reach 1.5 without the
    // limit, and the ten after the release take 1 back to 0.5.
    frame(9);
    EXPECT_NEAR(input.get_axis("Horizontal"), 0.5f, 1e-5f);
    frame(20);
    EXPECT_FLOAT_EQ(input.get_axis("Horizontal"), 1) << "held at 1";
    input.key_up("d");
    frame(10);
    EXPECT_NEAR(input.get_axis("Horizontal"), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(input.get_axis_raw("Horizontal"), 0);
    // Snap: the opposite direction starts from 0, not from the remaining 0.5.
    input.key_down("Left");
    frame();
    EXPECT_NEAR(input.get_axis("Horizontal"), -3.0f / 60, 1e-5f);
}

TEST_F(AxisTest, ArrowsLettersAndStickFeedTheMovementAxes) {
    input.key_down("w");
    input.key_down("Down");
    frame();
    EXPECT_FLOAT_EQ(input.get_axis_raw("Vertical"), 0) << "up and down together cancel";
    input.all_keys_up();
    input.gamepad_stick(0, "leftStick", {-1, 0.525f});
    frame();
    // The dead zone takes both parts of the stick together, so the expected values come from one
    // call. They arrive in one frame, without the smoothing of keys.
    Vec2 stick = stick_with_deadzone({-1, 0.525f});
    EXPECT_FLOAT_EQ(input.get_axis("Horizontal"), stick.x);
    EXPECT_FLOAT_EQ(input.get_axis("Vertical"), stick.y);
}

TEST_F(AxisTest, MouseAxesAreThisFramesMovementTimesSensitivity) {
    // This gives a known starting position; the next move is then (30, 10), which times 0.1 makes
    // 3 and 1.
    input.mouse_moved({0, 0});
    frame();
    input.mouse_moved({30, 10});
    frame();
    EXPECT_FLOAT_EQ(input.get_axis("Mouse X"), 3);
    EXPECT_FLOAT_EQ(input.get_axis("Mouse Y"), 1);
    frame();
    EXPECT_FLOAT_EQ(input.get_axis("Mouse X"), 0);
    input.mouse_wheel({0, -2});
    frame();
    EXPECT_FLOAT_EQ(input.get_axis("Mouse ScrollWheel"), -0.2f);
}

TEST_F(AxisTest, CustomAxesAndUnknownNames) {
    AxisEntry turn;
    turn.name = "Turn";
    turn.negative = "q";
    turn.positive = "gamepad rightShoulder";
    // At 1000 a second one frame could move by about 16.7, so the axis reaches 1 at once.
    turn.gravity = turn.sensitivity = 1000;
    input.axes().define(turn);
    input.gamepad_button(0, "rightShoulder", true);
    frame();
    EXPECT_FLOAT_EQ(input.get_axis("Turn"), 1);

    auto before = log::last_sequence();
    EXPECT_FLOAT_EQ(input.get_axis("Steering"), 0);
    EXPECT_TRUE(logged(before, "Steering"));
    before = log::last_sequence();
    input.get_axis("Steering");
    EXPECT_FALSE(logged(before, "Steering")) << "warned once";
}

TEST_F(AxisTest, VirtualAxesOverrideNamedAxesWhileActive) {
    EXPECT_FALSE(VirtualInput::axis_exists("Camera_X"));
    VirtualInput::set_axis("Camera_X", 0.75f);
    EXPECT_TRUE(VirtualInput::axis_exists(engine, "Camera_X"));
    EXPECT_FLOAT_EQ(VirtualInput::get_axis("Camera_X"), 0.75f) << "at once, without a frame";
    EXPECT_FLOAT_EQ(input.get_axis("Camera_X"), 0.75f);

    input.key_down("d");
    // A full second of holding brings the key axis to 1, the value that shows again after the
    // virtual axis is removed.
    frame(60);
    VirtualInput::set_axis("Horizontal", -0.25f);
    EXPECT_FLOAT_EQ(input.get_axis("Horizontal"), -0.25f);
    VirtualInput::unregister_axis("Horizontal");
    EXPECT_FLOAT_EQ(VirtualInput::get_axis("Horizontal"), 1) << "back to the keys";

    VirtualInput::register_axis("Camera_Y");
    EXPECT_FLOAT_EQ(VirtualInput::get_axis("Camera_Y"), 0);
    input.on_scene_unloading();  // what the old scene's controls fed does not carry over
    EXPECT_FALSE(VirtualInput::axis_exists("Camera_X"));
}

}  // namespace
}  // namespace input_test
