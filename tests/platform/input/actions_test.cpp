// Live actions: what each action type reports for device input, composites, the binding mask
// and device restriction, lookups and their errors.
#include <cmath>

#include "input_fixture.hpp"

namespace input_test {
namespace {

// Feeds device events to an action set and checks values, phases and notifications. Events such as
// key_down wait until frame() applies them in order, so a test sends events, runs a frame and then
// reads the action or drains the journal with take(). The action references below point into the
// set, which is therefore declared before them and has to outlive their use. Tests of live values
// call enable(), as a disabled action reports no input; lookups and binding queries work without
// it.
class ActionTest : public InputTest {
protected:
    std::unique_ptr<InputActionSet> set = make_set();
    InputAction& move = *set->find_action("Move", true);
    InputAction& jump = *set->find_action("Jump", true);
    InputAction& sprint = *set->find_action("Sprint", true);
    InputAction& aim = *set->find_action("Aim", true);
    InputAction& zoom = *set->find_action("Zoom", true);
    Journal journal;
};

struct DpadCase {
    std::vector<const char*> keys;
    Vec2 expected;
};

TEST_F(ActionTest, DpadCompositeGivesDirectionsAndANormalisedDiagonal) {
    set->enable();
    // Two keys at right angles give (1, 1), which is scaled to length 1: each part is sqrt(0.5),
    // about 0.707.
    const float d = std::sqrt(0.5f);
    const DpadCase cases[] = {
        {{"a"}, {-1, 0}},          {{"Left"}, {-1, 0}},     {{"d"}, {1, 0}},       {{"w"}, {0, 1}},
        {{"s"}, {0, -1}},          {{"w", "d"}, {d, d}},    {{"s", "a"}, {-d, -d}}, {{"a", "d"}, {0, 0}},
        {{"a", "Left"}, {-1, 0}},  {{}, {0, 0}},
    };
    for (const auto& c : cases) {
        for (auto key : c.keys) input.key_down(key);
        frame();
        Vec2 v = move.read_value<Vec2>();
        EXPECT_NEAR(v.x, c.expected.x, 1e-6f) << c.keys.size() << " keys, first " << (c.keys.empty() ? "-" : c.keys[0]);
        EXPECT_NEAR(v.y, c.expected.y, 1e-6f) << c.keys.size() << " keys, first " << (c.keys.empty() ? "-" : c.keys[0]);
        input.all_keys_up();
        frame();
    }
}

TEST_F(ActionTest, ValueActionStartsPerformsOnChangesAndCancelsAtRest) {
    set->enable();
    journal.watch(move);
    input.key_down("w");
    frame();
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"Move started (0, 1)", "Move performed (0, 1)"}));
    EXPECT_EQ(move.phase(), InputActionPhase::performed);
    input.key_down("d");
    frame();
    EXPECT_EQ(journal.take().size(), 1u);  // one performed with the diagonal
    frame();
    EXPECT_TRUE(journal.take().empty()) << "an unchanged value notifies nobody";
    input.key_up("w");
    input.key_up("d");
    frame();
    // Each release is its own event: first the value changes, then it comes to rest.
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"Move performed (1, 0)", "Move canceled (0, 0)"}));
    EXPECT_EQ(move.phase(), InputActionPhase::waiting);
}

TEST_F(ActionTest, ButtonActionFollowsThePressPointAndReportsThisFrame) {
    set->enable();
    journal.watch(jump);
    input.gamepad_connected(3);
    input.key_down("Space");
    frame();
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"Jump started 1", "Jump performed 1"}));
    // The this-frame flags last a single frame, while is_pressed() holds for as long as the key is
    // down.
    EXPECT_TRUE(jump.was_pressed_this_frame());
    EXPECT_TRUE(jump.triggered());
    frame();
    EXPECT_TRUE(jump.is_pressed());
    EXPECT_FALSE(jump.was_pressed_this_frame());
    input.key_up("Space");
    frame();
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"Jump canceled 0"}));
    EXPECT_TRUE(jump.was_released_this_frame());

    // An analogue control counts as pressed from 0.5 and as released below 0.375.
    journal.watch(sprint);
    Journal& j = journal;
    // Traced through the two thresholds: 0.3 is not pressed, 0.6 is, 0.4 lies between them and
    // keeps the pressed state, and 0.3 releases. Without the gap, a trigger hovering near 0.5
    // would flicker.
    input.gamepad_trigger(3, "leftTrigger", 0.3f);
    frame();
    EXPECT_EQ(j.take(), (std::vector<std::string>{"Sprint started 0.3", "Sprint performed 0.3"}))
        << "a value action starts at any actuation";
    EXPECT_FALSE(sprint.is_pressed());
    input.gamepad_trigger(3, "leftTrigger", 0.6f);
    frame();
    EXPECT_TRUE(sprint.is_pressed());
    input.gamepad_trigger(3, "leftTrigger", 0.4f);
    frame();
    EXPECT_TRUE(sprint.is_pressed()) << "still above the release point";
    input.gamepad_trigger(3, "leftTrigger", 0.3f);
    frame();
    EXPECT_FALSE(sprint.is_pressed());
}

TEST_F(ActionTest, PressAndReleaseBetweenTwoFramesStillTriggerAButton) {
    set->enable();
    journal.watch(jump);
    input.key_down("space");
    input.key_up("space");
    // Both events wait for the same frame but are applied one after the other; looking just at the
    // final state would miss the press.
    frame();
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"Jump started 1", "Jump performed 1", "Jump canceled 0"}));
}

TEST_F(ActionTest, PassThroughPerformsOnEveryChangeAndCancelsOnlyWhenDisabled) {
    set->enable();
    journal.watch(aim);
    input.mouse_moved({10, 20});
    frame();
    // Returning to zero is one more change for a pass-through action: it performs with (0, 0)
    // where a value action would cancel.
    input.mouse_moved({0, 0});
    frame();
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"Aim performed (10, 20)", "Aim performed (0, 0)"}));
    input.mouse_moved({5, 5});
    frame();
    journal.take();
    // Disabling notifies at once, with no frame in between, and the cancel carries the zero value
    // instead of the last (5, 5).
    set->disable();
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"Aim canceled (0, 0)"}));
    EXPECT_EQ(aim.phase(), InputActionPhase::disabled);
}

TEST_F(ActionTest, OneDimensionalCompositeGivesPositiveMinusNegative) {
    set->enable();
    input.key_down("e");
    frame();
    EXPECT_FLOAT_EQ(zoom.read_value<float>(), 1);
    // Both keys count as 1 each, so 1 - 1 = 0; with e released, 0 - 1 = -1 is left.
    input.key_down("q");
    frame();
    EXPECT_FLOAT_EQ(zoom.read_value<float>(), 0);
    input.key_up("e");
    frame();
    EXPECT_FLOAT_EQ(zoom.read_value<float>(), -1);
}

TEST_F(ActionTest, TheFurthestActuatedControlDrivesTheAction) {
    set->enable();
    // The key has length 1 and beats the half-pushed stick even though both are actuated. Values
    // are not added: a sum would give a y below zero as well.
    input.gamepad_stick(0, "leftStick", {0.0f, -0.5f});
    input.key_down("d");
    frame();
    EXPECT_EQ(move.read_value<Vec2>(), (Vec2{1, 0}));
    EXPECT_EQ(move.active_control(), "<Keyboard>/d");
    input.gamepad_stick(0, "leftStick", {0.0f, -1.0f});
    input.key_up("d");
    frame();
    EXPECT_EQ(move.read_value<Vec2>(), (Vec2{0, -1}));
    EXPECT_EQ(move.active_control(), "<Gamepad>/leftstick");
}

TEST_F(ActionTest, InitialStateCheckDecidesWhetherAHeldControlCounts) {
    input.key_down("w");
    input.key_down("space");
    // This frame uses up both key events while the set is disabled, so what counts after enable()
    // is the held state alone. The value action picks that up; the button action waits for a new
    // press.
    frame();
    set->enable();
    journal.watch(move);
    journal.watch(jump);
    frame();
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"Move started (0, 1)", "Move performed (0, 1)"}))
        << "the held space key does not jump";
    // Releasing the ignored press reports nothing either, and it makes the next key_down a real
    // press.
    input.key_up("space");
    frame();
    EXPECT_TRUE(journal.take().empty());
    input.key_down("space");
    frame();
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"Jump started 1", "Jump performed 1"}));
}

TEST_F(ActionTest, DisablingAnActionInProgressCancelsIt) {
    set->enable();
    journal.watch(move);
    input.key_down("a");
    frame();
    journal.take();
    set->find_action_map("Play")->disable();
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"Move canceled (0, 0)"}));
    EXPECT_FALSE(move.enabled());
    // The key is still held here, yet a disabled action reads as zero.
    EXPECT_EQ(move.read_value<Vec2>(), (Vec2{0, 0}));
    input.key_up("a");
    frame();
    EXPECT_TRUE(journal.take().empty());
}

TEST_F(ActionTest, BindingMaskKeepsOnlyTheBindingsOfItsGroups) {
    auto paths = [](const InputAction& action) {
        std::vector<std::string> out;
        for (const InputBinding* b : action.active_bindings()) out.push_back(b->path);
        return out;
    };
    EXPECT_EQ(paths(move).size(), 6u);
    set->set_binding_mask(InputBinding::mask_by_group("Gamepad"));
    EXPECT_EQ(paths(move), (std::vector<std::string>{"<Gamepad>/leftStick"}));
    set->set_binding_mask(InputBinding::mask_by_group("Keyboard"));
    EXPECT_EQ(paths(jump), (std::vector<std::string>{"<Keyboard>/space"})) << "a leading ';' is an empty group";
    EXPECT_EQ(paths(move).size(), 5u);
    set->set_binding_mask(InputBinding::mask_by_group("Touch"));
    EXPECT_TRUE(paths(move).empty());
    EXPECT_TRUE(set->find_action("Confirm")->active_bindings().empty()) << "bindings of no group are masked out";

    // Masked-out bindings stop driving the action.
    set->set_binding_mask(InputBinding::mask_by_group("Gamepad"));
    set->enable();
    input.key_down("w");
    frame();
    EXPECT_EQ(move.phase(), InputActionPhase::waiting);
    // Clearing the mask brings the keyboard bindings back, and the w key held since before counts
    // at the next frame without a new press.
    set->set_binding_mask(std::nullopt);
    frame();
    EXPECT_EQ(move.read_value<Vec2>(), (Vec2{0, 1}));
}

TEST_F(ActionTest, DeviceRestrictionReadsOnlyTheListedDevices) {
    set->enable();
    input.gamepad_button(1, "a", true);
    input.gamepad_button(2, "a", true);
    set->set_devices(std::vector<InputDevice>{{DeviceKind::keyboard, 0}, {DeviceKind::gamepad, 2}});
    frame();
    EXPECT_TRUE(jump.is_pressed());
    input.gamepad_button(2, "a", false);
    frame();
    EXPECT_FALSE(jump.is_pressed()) << "gamepad 1 still holds its button but is not listed";
    EXPECT_EQ(move.active_bindings().size(), 6u);
    // Without the keyboard just the stick binding remains, and the list changes without a frame.
    set->set_devices(std::vector<InputDevice>{{DeviceKind::gamepad, 2}});
    EXPECT_EQ(move.active_bindings().size(), 1u);
}

TEST_F(ActionTest, UsagesAndWildcardsReachEveryDeviceThatServesThem) {
    set->enable();
    InputAction& confirm = *set->find_action("Menu/Confirm", true);
    input.key_down("Enter");
    frame();
    EXPECT_TRUE(confirm.is_pressed());
    input.key_up("Enter");
    input.gamepad_button(0, "buttonSouth", true);
    frame();
    EXPECT_TRUE(confirm.is_pressed());
    input.gamepad_button(0, "buttonSouth", false);
    input.gamepad_button(0, "buttonEast", true);
    frame();
    EXPECT_FALSE(confirm.is_pressed());

    // The fingers are 50 and 500 away from (0, 0), so the second one is reported.
    input.touch_began(4, {30, 40});
    input.touch_began(7, {300, 400});
    frame();
    EXPECT_EQ(aim.read_value<Vec2>(), (Vec2{300, 400})) << "touch* reads every finger; the furthest from rest wins";
}

TEST_F(ActionTest, FindsActionsAndMapsByNameOrIdAndFailsWithTheError) {
    // Names match without regard to case, and an id works with or without braces.
    EXPECT_EQ(set->find_action("move"), &move);
    EXPECT_EQ(set->find_action("Play/Jump"), &jump);
    EXPECT_EQ(set->find_action("{11111111-0000-0000-0000-000000000004}"), &sprint);
    EXPECT_EQ(set->find_action("11111111-0000-0000-0000-000000000005"), &aim);
    EXPECT_EQ(set->find_action("Menu/Move"), nullptr);
    EXPECT_EQ(set->find_action("Fly"), nullptr);
    try {
        set->find_action("Fly", true);
        FAIL() << "no error";
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), "Cannot find action 'Fly' in 'TestActions'");
    }
    EXPECT_THROW(set->find_action_map("Vehicle", true), InputError);
    EXPECT_THROW(set->find_action_map("Menu")->find_action("Move", true), InputError);
    EXPECT_TRUE(set->contains(&move));
    auto other = make_set();
    // Membership goes by the object itself: the same action name in another set does not count.
    EXPECT_FALSE(set->contains(other->find_action("Move")));
    EXPECT_EQ(set->actions().size(), 6u);
    EXPECT_EQ(set->find_control_scheme_index("gamepad"), 1);
    EXPECT_EQ(set->find_control_scheme_index("XR"), -1);
}

TEST_F(ActionTest, FindBindingGivesTheIndexOfTheFirstMatchAndItsAction) {
    InputAction* action = nullptr;
    InputBinding by_path;
    // Just the path is filled in, so it alone selects; letter case is ignored here too.
    by_path.path = "<keyboard>/leftarrow";
    EXPECT_EQ(set->find_binding(by_path, action), 5);
    EXPECT_EQ(action, &move);
    EXPECT_EQ(set->find_binding(InputBinding::mask_by_group("Touch"), action), 12);
    EXPECT_EQ(action, &aim);
    InputBinding by_action;
    by_action.action = "Menu/Confirm";
    EXPECT_EQ(set->find_binding(by_action, action), 16) << "indexes run on across maps";
    by_path.path = "<Mouse>/scroll";
    EXPECT_EQ(set->find_binding(by_path, action), -1);
    // A miss also clears the out parameter, which still held the action of the last hit.
    EXPECT_EQ(action, nullptr);
}

TEST_F(ActionTest, ListenersCanBeRemovedByOwnerAndFailuresStayLocal) {
    set->enable();
    int first = 0, second = 0;
    int owner_a = 0, owner_b = 0;
    jump.performed.add([&](const CallbackContext&) { ++first; throw std::runtime_error("listener broke"); }, &owner_a, 1);
    jump.performed.add([&](const CallbackContext&) { ++second; }, &owner_b, 1);
    auto before = log::last_sequence();
    input.key_down("space");
    frame();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1) << "the next listener still runs";
    EXPECT_TRUE(logged(before, "listener broke"));

    // Owner and number together name the listener; the second removal finds nothing and returns
    // false.
    EXPECT_TRUE(jump.performed.remove(&owner_a, 1));
    EXPECT_FALSE(jump.performed.remove(&owner_a, 1));
    EXPECT_EQ(jump.performed.count(&owner_b), 1u);

    // A listener removed by an earlier one in the same notification is not called.
    int removed_calls = 0;
    int id = 0;
    jump.performed.clear();
    // The id is captured by reference because it is set on the next line; the listener reads it
    // when called.
    jump.performed.add([&](const CallbackContext&) { jump.performed.remove(id); });
    id = jump.performed.add([&](const CallbackContext&) { ++removed_calls; });
    // The key is still down from the first part, so it has to go up before it can be pressed anew.
    input.key_up("space");
    frame();
    input.key_down("space");
    frame();
    EXPECT_EQ(removed_calls, 0);
}

TEST_F(ActionTest, AListenerMayDestroyTheWholeSet) {
    set->enable();
    bool later_ran = false;
    // The set is destroyed in the middle of its own notification. From here on move, jump and the
    // other references dangle, so the rest of the test touches just the pointer and the input.
    move.performed.add([&](const CallbackContext&) { set.reset(); });
    input.key_down("w");
    input.key_down("space");  // applied after the set is gone
    frame();
    EXPECT_FALSE(later_ran);
    EXPECT_EQ(set, nullptr);
    // A second frame checks that nothing in the input system still reaches for the destroyed
    // actions.
    frame();
}

}  // namespace
}  // namespace input_test
