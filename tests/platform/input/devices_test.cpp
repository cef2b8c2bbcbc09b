// Devices as the game reads them within a frame: keys, mouse, touches and gamepads.
#include "input_fixture.hpp"

namespace input_test {
namespace {

using DeviceTest = InputTest;

// Both sides of a lookup may be spelled loosely. "Return" and "Esc" are aliases of "enter" and
// "escape", "digit7" shortens to "7", and "LeftShift" differs from its canonical name by case
// alone. A name that normalises must also count as known.
TEST(KeyNames, CanonicalNamesAndAliases) {
    const std::pair<const char*, const char*> cases[] = {
        {"Space", "space"},       {"D", "d"},         {"upArrow", "up"},         {"leftArrow", "left"},
        {"leftCtrl", "leftcontrol"}, {"Return", "enter"}, {"Esc", "escape"},     {"digit7", "7"},
        {"LeftShift", "leftshift"}, {"F12", "f12"},
    };
    for (auto [name, canonical] : cases) {
        EXPECT_EQ(normalise_key(name), canonical) << name;
        EXPECT_TRUE(is_known_key(name)) << name;
    }
    // The function keys are bounded on both sides: F12 is accepted above, F0 and F13 are not, and
    // "ff" shows that starting with the letter is not enough.
    for (auto name : {"", "F13", "F0", "Hyper", "ff"}) EXPECT_FALSE(is_known_key(name)) << name;
}

TEST_F(DeviceTest, KeysWentDownAndUpForOneFrameAndQueueUntilTheInputPhase) {
    Keyboard& keyboard = Keyboard::of(engine);
    // Both ways of reaching the keyboard give the same object, so the test may feed keys through
    // either one and read them back through the other.
    EXPECT_EQ(&keyboard, &input.keyboard());
    keyboard.press("Space");
    EXPECT_FALSE(keyboard.is_down("space")) << "nothing happens before the next frame";
    frame();
    EXPECT_TRUE(input.get_key_down("SPACE"));
    EXPECT_TRUE(input.get_key("space"));
    frame();
    EXPECT_FALSE(input.get_key_down("space"));
    EXPECT_TRUE(input.get_key("space"));
    keyboard.press("space");  // already held: not a new press
    frame();
    EXPECT_FALSE(input.get_key_down("space"));
    keyboard.release("space");
    frame();
    EXPECT_TRUE(input.get_key_up("space"));
    EXPECT_FALSE(keyboard.any_down());

    // A press and a release between two frames: both seen, the key ends up released.
    input.key_down("d");
    // The two queued events do not cancel out. Each edge is recorded for the frame, while is_down
    // reports the state after the last event, which is up.
    input.key_up("d");
    frame();
    EXPECT_TRUE(keyboard.went_down("d"));
    EXPECT_TRUE(keyboard.went_up("d"));
    EXPECT_FALSE(keyboard.is_down("d"));

    input.key_down("a");
    input.key_down("upArrow");
    frame();
    EXPECT_TRUE(keyboard.is_down("Up"));
    // Like single presses, release_all takes effect in the next frame, and a key it lets go of
    // reports went_up just as after an ordinary release.
    keyboard.release_all();
    frame();
    EXPECT_FALSE(keyboard.any_down());
    EXPECT_TRUE(keyboard.went_up("a"));
}

TEST_F(DeviceTest, MouseMovementAndWheelLastOneFrame) {
    input.mouse_moved({100, 50});
    frame();
    EXPECT_EQ(input.mouse().delta, (Vec2{0, 0})) << "the first position gives no movement";
    input.mouse_moved({110, 45});
    // Moves within a frame add up to one delta measured from the previous frame's position: from
    // (100, 50) to (112, 40) gives (12, -10). The intermediate (110, 45) leaves no trace.
    input.mouse_moved({112, 40});
    input.mouse_wheel({0, 1});
    frame();
    EXPECT_EQ(input.mouse_position(), (Vec2{112, 40}));
    EXPECT_EQ(input.mouse().delta, (Vec2{12, -10}));
    EXPECT_EQ(input.mouse().scroll, (Vec2{0, 1}));
    // Relative movement feeds the delta alone. The position stays at (112, 40), so code that needs
    // the pointer's place must not add up deltas of this kind.
    input.mouse_moved_by({3, 4});
    frame();
    EXPECT_EQ(input.mouse().delta, (Vec2{3, 4}));
    EXPECT_EQ(input.mouse_position(), (Vec2{112, 40}));
    // A frame without mouse events must clear delta and scroll, otherwise one wheel step would
    // keep scrolling. The position is state and stays.
    frame();
    EXPECT_EQ(input.mouse().delta, (Vec2{0, 0}));
    EXPECT_EQ(input.mouse().scroll, (Vec2{0, 0}));

    input.mouse_button(MouseButton::left, true);
    frame();
    EXPECT_TRUE(input.get_mouse_button_down(MouseButton::left));
    frame();
    EXPECT_TRUE(input.get_mouse_button(MouseButton::left));
    EXPECT_FALSE(input.get_mouse_button_down(MouseButton::left));
}

TEST_F(DeviceTest, TouchesGoThroughTheirPhases) {
    // Turns the current touches into text such as "3:began", so one comparison checks finger ids,
    // phases and order. It reads the list when called, so call it after frame().
    auto phases = [&] {
        std::vector<std::string> out;
        for (const Touch& t : input.touches()) out.push_back(fmt::format("{}:{}", t.finger_id, touch_phase_name(t.phase)));
        return out;
    };
    EXPECT_FALSE(input.device_present(DeviceKind::touchscreen));
    // No connect call is needed for a touchscreen: the first touch makes the device present.
    input.touch_began(3, {10, 10});
    frame();
    EXPECT_TRUE(input.device_present(DeviceKind::touchscreen));
    EXPECT_EQ(phases(), (std::vector<std::string>{"3:began"}));
    input.touch_began(8, {50, 50});
    frame();
    EXPECT_EQ(phases(), (std::vector<std::string>{"3:stationary", "8:began"}));
    input.touch_moved(3, {14, 13});
    input.touch_moved(3, {20, 20});
    frame();
    EXPECT_EQ(phases(), (std::vector<std::string>{"3:moved", "8:stationary"}));
    // get_touch takes an index into the list, not a finger id; finger 3 sits at index 0 here. Its
    // delta covers both moves, (20, 20) - (10, 10) = (10, 10), and start_position stays where the
    // finger landed.
    EXPECT_EQ(input.get_touch(0).delta_position, (Vec2{10, 10}));
    EXPECT_EQ(input.get_touch(0).start_position, (Vec2{10, 10}));
    input.touch_ended(3, {20, 20});
    input.touch_canceled(8);
    // A finished touch stays listed for exactly one frame so that its last phase can be read.
    // After the next frame the list is empty and index 0 is out of range.
    frame();
    EXPECT_EQ(phases(), (std::vector<std::string>{"3:ended", "8:canceled"}));
    frame();
    EXPECT_EQ(input.touch_count(), 0);
    EXPECT_THROW(input.get_touch(0), std::out_of_range);
    input.touch_moved(42, {1, 1});  // a finger nobody saw land is ignored
    frame();
    EXPECT_EQ(input.touch_count(), 0);
}

// A touch has one phase per frame, so a landing and a lift queued together are spread over two
// frames. The move is folded into the first, giving began at (6, 6) rather than (5, 5), and ended
// follows at (7, 7). Finger 2 is not held up: it begins in the first frame and is stationary in
// the second.
TEST_F(DeviceTest, ATapBetweenTwoFramesIsSeenBeganThenEnded) {
    input.touch_began(1, {5, 5});
    input.touch_moved(1, {6, 6});
    input.touch_ended(1, {7, 7});
    input.touch_began(2, {9, 9});
    frame();
    ASSERT_EQ(input.touch_count(), 2);
    EXPECT_EQ(input.get_touch(0).phase, TouchPhase::began);
    EXPECT_EQ(input.get_touch(0).position, (Vec2{6, 6}));
    frame();
    EXPECT_EQ(input.get_touch(0).phase, TouchPhase::ended);
    EXPECT_EQ(input.get_touch(0).position, (Vec2{7, 7}));
    EXPECT_EQ(input.get_touch(1).phase, TouchPhase::stationary);
}

TEST_F(DeviceTest, GamepadsConnectButtonsAndSticks) {
    EXPECT_FALSE(input.device_present(DeviceKind::gamepad));
    // Input from an unknown pad id is enough to register the pad. "Cross" is an alias, read back
    // below as "buttonSouth".
    input.gamepad_button(5, "Cross", true);
    input.gamepad_stick(5, "leftStick", {0.05f, 0.1f});
    input.gamepad_trigger(5, "rightTrigger", 2.0f);
    frame();
    ASSERT_NE(input.gamepad(5), nullptr);
    EXPECT_TRUE(input.gamepad(5)->went_down("buttonSouth"));
    // The trigger was fed 2.0 and is limited to 1.0.
    EXPECT_FLOAT_EQ(input.gamepad(5)->right_trigger, 1.0f);
    EXPECT_EQ(stick_with_deadzone(input.gamepad(5)->left_stick), (Vec2{0, 0})) << "inside the dead zone";
    EXPECT_NEAR(length(stick_with_deadzone({0.6f, 0.8f})), 1.0f, 1e-6f);
    // Beyond the dead zone the length is rescaled, not passed through: 0.525 becomes 0.5, while
    // (0.6, 0.8), whose length is already 1, keeps length 1. The resting stick above has a length
    // of about 0.11 and becomes zero.
    EXPECT_NEAR(length(stick_with_deadzone({0.525f, 0})), 0.5f, 1e-6f);

    auto before = log::last_sequence();
    // An unknown button name is reported during the call itself, so the log is checked without
    // running a frame.
    input.gamepad_button(5, "turbo", true);
    EXPECT_TRUE(logged(before, "turbo"));
    input.gamepad_disconnected(5);
    frame();
    EXPECT_EQ(input.gamepad(5), nullptr);
    EXPECT_FALSE(input.device_present(DeviceKind::gamepad));
}

TEST_F(DeviceTest, AbsentDevicesReportNothing) {
    // Presence is applied when input is read, not when it arrives. The press is still recorded
    // while the keyboard is absent, but key queries, actions and axes all report nothing.
    input.set_device_present(DeviceKind::keyboard, false);
    auto set = make_set();
    set->enable();
    input.key_down("space");
    frame();
    EXPECT_FALSE(input.get_key_down("space"));
    EXPECT_FALSE(set->find_action("Jump")->is_pressed());
    EXPECT_FLOAT_EQ(input.get_axis("Jump"), 0);
    // No frame runs between this line and the check, so the held key shows as soon as the device
    // is back.
    input.set_device_present(DeviceKind::keyboard, true);
    EXPECT_TRUE(input.get_key("space")) << "the key was held all along";
}

}  // namespace
}  // namespace input_test

namespace input_test {
namespace {

TEST_F(DeviceTest, ReleasingEverythingLetsGoOfEveryDevice) {
    auto set = make_set();
    set->enable();
    input.key_down("w");
    input.mouse_button(MouseButton::right, true);
    input.touch_began(1, {1, 1});
    input.gamepad_button(0, "buttonSouth", true);
    input.gamepad_stick(0, "leftStick", {1, 0});
    // The input has to be applied before it can be released; without this frame there would be
    // nothing held to let go of.
    frame();
    input.release_everything();
    frame();
    EXPECT_TRUE(input.get_key_up("w"));
    EXPECT_TRUE(input.get_mouse_button_up(MouseButton::right));
    // The finger did not lift, so the touch is canceled rather than ended, and game code can tell
    // the two apart.
    EXPECT_EQ(input.get_touch(0).phase, TouchPhase::canceled);
    EXPECT_FALSE(input.gamepad(0)->is_down("buttonSouth"));
    EXPECT_EQ(set->find_action("Move")->phase(), InputActionPhase::waiting);
    EXPECT_FALSE(set->find_action("Jump")->is_pressed());
}

TEST_F(DeviceTest, OnScreenControlsStandInForDeviceControls) {
    auto set = make_set();
    set->enable();
    // A control path stands for the device: the stick takes a vector, while triggers and keys take
    // a number. Values are queued like real input and reach the actions in the next frame.
    EXPECT_TRUE(input.send_control_value("<Gamepad>/leftStick", Vec2{0, 1}));
    EXPECT_TRUE(input.send_control_value("<Gamepad>/leftTrigger", 1.0f));
    EXPECT_TRUE(input.send_control_value("<Keyboard>/space", 1.0f));
    frame();
    EXPECT_EQ(set->find_action("Move")->read_value<Vec2>(), (Vec2{0, 1}));
    EXPECT_TRUE(set->find_action("Sprint")->is_pressed());
    EXPECT_TRUE(set->find_action("Jump")->is_pressed());
    // On-screen pad controls act on a pad with an id of its own, which comes into being through
    // use.
    ASSERT_NE(input.gamepad(InputSystem::on_screen_gamepad), nullptr);
    // Zero lets the key go; a control that was sent a value has to be sent zero again to end the
    // press.
    input.send_control_value("<Keyboard>/space", 0.0f);
    frame();
    EXPECT_FALSE(set->find_action("Jump")->is_pressed());

    auto before = log::last_sequence();
    // The return value tells the caller that the path cannot be driven this way. An unknown
    // control name is logged as well.
    EXPECT_FALSE(input.send_control_value("<Touchscreen>/position", Vec2{1, 1}));
    EXPECT_FALSE(input.send_control_value("<Gamepad>/turbo", 1.0f));
    EXPECT_TRUE(logged(before, "turbo"));
}

}  // namespace
}  // namespace input_test
