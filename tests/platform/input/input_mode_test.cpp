// The input mode follows the last device that gave real input, from the platform's starting mode.
#include <cctype>
#include <functional>

#include "input_fixture.hpp"
#include "platform/input/input_mode.hpp"

namespace input_test {
namespace {

// Whatever name a mode is given must lead back to that mode. The capital in "Touch" is accepted,
// but "touch " is refused for its trailing blank and "mouse" because it is only part of a mode's
// name.
TEST(InputModeNames, RoundTripAndRefuseOthers) {
    for (InputMode mode : {InputMode::keyboard_mouse, InputMode::gamepad, InputMode::touch})
        EXPECT_EQ(input_mode_from_name(input_mode_name(mode)), mode);
    EXPECT_EQ(input_mode_from_name("Touch"), InputMode::touch);
    for (auto name : {"", "mouse", "keyboard", "touch "}) EXPECT_FALSE(input_mode_from_name(name)) << name;
}

TEST(InputModeTracker, StartsWithThePlatformsModeUntilADeviceIsUsed) {
    // The tracker does not store a platform: it is passed with each question, so one tracker can
    // answer for several. It matters only until a device has been used.
    InputModeTracker tracker;
    EXPECT_EQ(tracker.mode(RuntimePlatform::android), InputMode::touch);
    EXPECT_EQ(tracker.mode(RuntimePlatform::iphone), InputMode::touch);
    EXPECT_EQ(tracker.mode(RuntimePlatform::desktop), InputMode::keyboard_mouse);

    // The result says whether the mode changed, not whether the device was accepted. Three calls
    // here leave changes() at 1, since the joystick keeps the gamepad mode and the XR controller
    // is ignored.
    EXPECT_TRUE(tracker.device_used(DeviceKind::gamepad));
    EXPECT_EQ(tracker.mode(RuntimePlatform::desktop), InputMode::gamepad);
    EXPECT_EQ(tracker.mode(RuntimePlatform::android), InputMode::gamepad) << "a used device outranks the platform";
    EXPECT_FALSE(tracker.device_used(DeviceKind::joystick)) << "a joystick is a game controller too";
    EXPECT_FALSE(tracker.device_used(DeviceKind::xr_controller)) << "belongs to no mode";
    EXPECT_EQ(tracker.changes(), 1u);

    EXPECT_TRUE(tracker.device_used(DeviceKind::pen));
    EXPECT_EQ(tracker.mode(RuntimePlatform::android), InputMode::keyboard_mouse);
    // The mode and the last device are tracked separately: going from pen to keyboard changes the
    // second but not the first.
    EXPECT_FALSE(tracker.device_used(DeviceKind::keyboard)) << "the same mode";
    EXPECT_EQ(tracker.last_device(), DeviceKind::keyboard) << "but the keys were used last";
    EXPECT_FALSE(tracker.device_used(DeviceKind::xr_controller));
    EXPECT_EQ(tracker.last_device(), DeviceKind::keyboard) << "a device of no mode is not counted";
    // Forgetting the device hands the choice back to the platform, so android means touch again.
    tracker.reset();
    EXPECT_EQ(tracker.mode(RuntimePlatform::android), InputMode::touch);
    EXPECT_EQ(tracker.last_device(), std::nullopt);
}

// What the input system counts as real input of a device, fed as the window would.
struct Feed {
    // Appears in failure messages and, with other characters replaced, as the test's name, so it
    // has to stay unique among the feeds.
    const char* what;
    std::function<void(InputSystem&)> send;
    std::optional<InputMode> chooses;  // empty: the mode stays as it was
};

// Each feed runs as a test of its own with a fresh engine. The three starting modes inside one
// test share that engine, which is why the loop below has to clean up after each round.
class InputModeFollowsTheDevice : public InputTest, public ::testing::WithParamInterface<Feed> {};

TEST_P(InputModeFollowsTheDevice, FromEachOtherMode) {
    const Feed& feed = GetParam();
    // Each starting mode is reached by real input of its own device.
    const std::pair<InputMode, std::function<void(InputSystem&)>> starts[] = {
        {InputMode::touch, [](InputSystem& in) { in.touch_began(3, {10, 10}); }},
        {InputMode::keyboard_mouse, [](InputSystem& in) { in.key_down("q"); }},
        {InputMode::gamepad, [](InputSystem& in) { in.gamepad_button(1, "buttonNorth", true); }},
    };
    for (const auto& [start, reach] : starts) {
        reach(input);
        frame();
        // Fatal on purpose: if the starting mode was not reached, the comparison after the feed
        // would mean nothing.
        ASSERT_EQ(input.input_mode(), start);
        feed.send(input);
        frame();
        // A feed without a mode of its own must leave the starting one, so the same line covers
        // both sorts of feed.
        EXPECT_EQ(input.input_mode(), feed.chooses.value_or(start)) << feed.what << " from " << input_mode_name(start);
        // Everything held is let go so that the next round begins with new presses. Two frames are
        // needed because a finished touch is still listed in the first and drops out in the
        // second.
        input.release_everything();
        input.touch_ended(3, {10, 10});
        frame(2);
    }
}

// Feeds with a mode are real input; those with nullopt must leave all three starting modes alone.
// Releasing "q" is a true release only in the keyboard round, where that key was pressed.
// On-screen controls are in the second group because a virtual stick is worked by touch and must
// not turn the mode into gamepad.
INSTANTIATE_TEST_SUITE_P(
    Devices, InputModeFollowsTheDevice,
    ::testing::Values(
        Feed{"a touch", [](InputSystem& in) { in.touch_began(0, {300, 200}); }, InputMode::touch},
        Feed{"a key", [](InputSystem& in) { in.key_down("w"); }, InputMode::keyboard_mouse},
        Feed{"a mouse button", [](InputSystem& in) { in.mouse_button(MouseButton::right, true); },
             InputMode::keyboard_mouse},
        Feed{"mouse movement", [](InputSystem& in) { in.mouse_moved_by({4, 0}); }, InputMode::keyboard_mouse},
        // The window gives a free pointer's moves no look movement, only where it is now.
        Feed{"a free pointer moving",
             [](InputSystem& in) {
                 // Two calls are needed, since a first known position is no movement. The second
                 // shifts the pointer by 10 while passing an empty look movement, so the change of
                 // position alone has to choose the mode.
                 in.mouse_moved(Vec2{50, 50}, {});
                 in.mouse_moved(Vec2{60, 50}, {});
             },
             InputMode::keyboard_mouse},
        Feed{"the wheel", [](InputSystem& in) { in.mouse_wheel({0, 1}); }, InputMode::keyboard_mouse},
        Feed{"a pad button", [](InputSystem& in) { in.gamepad_button(0, "buttonSouth", true); }, InputMode::gamepad},
        Feed{"a stick past its dead zone", [](InputSystem& in) { in.gamepad_stick(0, "leftStick", {0, 0.6f}); },
             InputMode::gamepad},
        Feed{"a pulled trigger", [](InputSystem& in) { in.gamepad_trigger(0, "rightTrigger", 1); }, InputMode::gamepad},
        // None of these is the player reaching for a device.
        Feed{"a stick resting in its dead zone", [](InputSystem& in) { in.gamepad_stick(0, "rightStick", {0.08f, 0}); },
             std::nullopt},
        Feed{"a pad connecting", [](InputSystem& in) { in.gamepad_connected(5); }, std::nullopt},
        Feed{"a key let go", [](InputSystem& in) { in.key_up("q"); }, std::nullopt},
        Feed{"the pointer's first known position", [](InputSystem& in) { in.mouse_moved(Vec2{50, 50}); },
             std::nullopt},
        Feed{"the on-screen stick", [](InputSystem& in) { in.send_control_value("<Gamepad>/leftStick", Vec2{0, 1}); },
             std::nullopt},
        Feed{"an on-screen key", [](InputSystem& in) { in.send_control_value("<Keyboard>/space", 1.0f); },
             std::nullopt},
        Feed{"an on-screen mouse button", [](InputSystem& in) { in.send_control_value("<Mouse>/leftButton", 1.0f); },
             std::nullopt}),
    [](const ::testing::TestParamInfo<Feed>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "a pad button" becomes
        // "a_pad_button". The cast is needed because isalnum is undefined for negative char
        // values.
        for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(InputTest, TheLastDeviceWithinOneFrameChoosesAndThePlatformIsReadAfresh) {
    EXPECT_EQ(input.input_mode(), InputMode::touch) << "an engine's platform starts as android";
    engine.services().set_runtime_platform(RuntimePlatform::desktop);
    // No frame runs after the platform changes: as long as no device has been used, the mode is
    // worked out from the platform at each call.
    EXPECT_EQ(input.input_mode(), InputMode::keyboard_mouse);

    input.key_down("a");
    // Both events fall into one frame, and the later one decides. The same holds below, where the
    // pad button follows the end of the touch.
    input.touch_began(0, {5, 5});
    frame();
    EXPECT_EQ(input.input_mode(), InputMode::touch);
    input.touch_ended(0, {5, 5});
    input.gamepad_button(0, "start", true);
    frame();
    EXPECT_EQ(input.input_mode(), InputMode::gamepad);
}

}  // namespace
}  // namespace input_test
