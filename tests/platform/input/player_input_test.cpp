// The player-input component: its messages to the object, control schemes and their switching,
// the default map, and its scene registration.
#include "platform/input/player_input.hpp"
#include "platform/runtime/reflect.hpp"

#include "input_fixture.hpp"

namespace input_test {
namespace {

// Receives the component's messages the way game code does: registered methods by name.
class Receiver : public Component {
public:
    // Shared by the handlers so that tests can check the order of different messages. The fields
    // below keep just the latest value.
    std::vector<std::string> heard;
    Vec2 move;
    bool jump = false;
    bool sprint = false;
    float zoom = 0;
    // The message name is "On" plus the action's name, and the parameter follows the kind of
    // control: a vector for Move, a bool for Jump and Sprint, a number for Zoom. Sprint gets a
    // bool although its type is Value, because its expected control is a button.
    void OnMove(Vec2 v) {
        move = v;
        heard.push_back(fmt::format("OnMove ({}, {})", v.x, v.y));
    }
    void OnJump(bool pressed) {
        jump = pressed;
        heard.push_back(fmt::format("OnJump {}", pressed));
    }
    void OnSprint(bool pressed) {
        sprint = pressed;
        heard.push_back(fmt::format("OnSprint {}", pressed));
    }
    // Leaves no entry in `heard`, so a test that compares the whole list must check Zoom through
    // this field.
    void OnZoom(float v) { zoom = v; }
    void OnControlsChanged() { heard.push_back("OnControlsChanged"); }
};

}  // namespace
}  // namespace input_test

using input_test::Receiver;
// The registration stands outside the namespaces, and the using-declaration above lets it name the
// type without a qualifier.
AXESTORM_REGISTER_TYPE_NAMED(Receiver, "InputTestReceiver") {
    // Messages are delivered to registered methods by name, so a new handler needs an entry here
    // as well as in the class.
    type.method("OnMove", &Receiver::OnMove)
        .method("OnJump", &Receiver::OnJump)
        .method("OnSprint", &Receiver::OnSprint)
        .method("OnZoom", &Receiver::OnZoom)
        .method("OnControlsChanged", &Receiver::OnControlsChanged);
}

namespace input_test {
namespace {

class PlayerInputTest : public InputTest {
protected:
    // Read by spawn() at the time of the call, so a test can put another asset here first. Players
    // spawned from it share the asset but not their actions.
    std::shared_ptr<InputActionAsset> asset = InputActionAsset::from_json(document);

    // Plain pointers into what the engine created; they own nothing and must not be used after the
    // engine is gone.
    struct Player {
        GameObject* object;
        PlayerInput* input;
        Receiver* receiver;
    };
    Player spawn(std::string scheme = "", std::string map = "", bool active = true) {
        GameObject& o = engine.create_object("Hero");
        // The object stays inactive until its fields are set. On an active object the component
        // starts as soon as it is added, before it has an asset, scheme or map. The receiver is
        // also added first, so it misses no message.
        o.set_active(false);
        auto& player = o.add_component<PlayerInput>();
        player.actions_asset = asset;
        player.default_scheme = std::move(scheme);
        player.default_map = std::move(map);
        auto& receiver = o.add_component<Receiver>();
        if (active) o.set_active(true);
        return {&o, &player, &receiver};
    }
};

TEST_F(PlayerInputTest, ActionsReachTheObjectAsNamedMessages) {
    Player p = spawn();
    input.key_down("a");
    input.key_down("Space");
    frame();
    EXPECT_EQ(p.receiver->move, (Vec2{-1, 0}));
    EXPECT_TRUE(p.receiver->jump);
    input.key_up("a");
    input.key_up("space");
    input.key_down("LeftShift");
    input.key_down("e");
    frame();
    // The list starts with OnMove, so choosing the first scheme sends no OnControlsChanged.
    // Letting go of "a" is reported as a move to (0, 0), which is how the receiver learns to stop.
    // The press of "e" is absent because OnZoom does not write here.
    EXPECT_EQ(p.receiver->heard, (std::vector<std::string>{"OnMove (-1, 0)", "OnJump true", "OnMove (0, 0)",
                                                           "OnJump false", "OnSprint true"}));
    EXPECT_FLOAT_EQ(p.receiver->zoom, 1) << "an axis arrives as a number";
}

TEST_F(PlayerInputTest, EachComponentHasItsOwnActionsAndDisablingStopsThem) {
    Player a = spawn();
    Player b = spawn();
    // Both players come from one asset, yet each builds its own set; otherwise disabling one would
    // silence the other.
    ASSERT_NE(a.input->actions(), b.input->actions());
    b.object->set_active(false);
    EXPECT_FALSE(b.input->input_is_active());
    input.key_down("w");
    frame();
    EXPECT_EQ(a.receiver->move, (Vec2{0, 1}));
    EXPECT_TRUE(b.receiver->heard.empty());
    // "w" went down while this object was inactive and no new press follows. Move has
    // initialStateCheck set, so enabling it picks up the key that is already held.
    b.object->set_active(true);
    frame();
    EXPECT_EQ(b.receiver->move, (Vec2{0, 1})) << "a held key counts once the Value action is enabled again";
}

TEST_F(PlayerInputTest, FindActionFailsWithTheInputSystemsError) {
    Player p = spawn();
    EXPECT_EQ(p.input->find_action("Sprint").name(), "Sprint");
    // The lookup returns a reference and so has no null to give back; an unknown name has to
    // throw.
    EXPECT_THROW(p.input->find_action("Fly"), InputError);
}

TEST_F(PlayerInputTest, StartsWithTheDefaultSchemeOrTheFirstOneWhoseDevicesArePresent) {
    EXPECT_EQ(spawn().input->current_control_scheme(), "Keyboard");
    // A scheme asked for by name is taken even though no touch has made a touchscreen present yet.
    EXPECT_EQ(spawn("Touch").input->current_control_scheme(), "Touch");
    // The Keyboard scheme comes first in the document but needs both keyboard and mouse, so losing
    // one rules it out. The pad's connection is queued and needs the frame before the next spawn
    // can see it.
    input.set_device_present(DeviceKind::keyboard, false);
    input.gamepad_connected(1);
    frame();
    EXPECT_EQ(spawn().input->current_control_scheme(), "Gamepad");
}

TEST_F(PlayerInputTest, UsingAnotherDeviceSwitchesTheSchemeUnlessForbidden) {
    Player p = spawn();
    input.gamepad_button(0, "buttonSouth", true);
    frame();
    EXPECT_EQ(p.input->current_control_scheme(), "Gamepad");
    EXPECT_TRUE(p.receiver->jump) << "the press that switched the scheme counts";
    // The change of scheme is announced before the action's own message, so a receiver can swap
    // its prompts before it handles the jump.
    EXPECT_EQ(p.receiver->heard.front(), "OnControlsChanged");
    // The scheme works through a binding mask on the set: bindings outside the current group stop
    // feeding the actions.
    EXPECT_EQ(p.input->actions()->binding_mask()->groups, "Gamepad");

    input.key_down("w");
    frame();
    EXPECT_EQ(p.input->current_control_scheme(), "Keyboard");
    EXPECT_EQ(p.receiver->move, (Vec2{0, 1}));

    p.input->never_auto_switch_schemes = true;
    // The button is still held from before, so it has to go up first for the second call to be a
    // new press. Both reach the same frame, and even this press must not switch the scheme.
    input.gamepad_button(0, "buttonSouth", false);
    input.gamepad_button(0, "buttonSouth", true);
    frame();
    EXPECT_EQ(p.input->current_control_scheme(), "Keyboard");
    input.touch_began(0, {10, 10});
    frame();
    EXPECT_EQ(p.input->current_control_scheme(), "Keyboard");
}

TEST_F(PlayerInputTest, TheTouchSchemeLeavesOnlyTouchBindings) {
    Player p = spawn("Touch");
    // Without this the key press below would itself switch the scheme to Keyboard, and the mask
    // would not be tested.
    p.input->never_auto_switch_schemes = true;
    input.key_down("w");
    input.touch_began(2, {40, 60});
    frame();
    EXPECT_TRUE(p.receiver->heard.empty()) << "keys are not part of the scheme";
    // Aim has no handler on the receiver, so its value is read directly. Of its two bindings only
    // the touch one passes the mask.
    EXPECT_EQ(p.input->find_action("Aim").read_value<Vec2>(), (Vec2{40, 60}));
    // An explicit switch works even when automatic switching is forbidden. "w" is still held, so
    // Move reports it after the next frame without a new press.
    EXPECT_TRUE(p.input->switch_current_control_scheme("Keyboard"));
    frame();
    EXPECT_EQ(p.receiver->move, (Vec2{0, 1}));
    // An unknown scheme is refused with false, not with an exception. "Wheel" does occur in the
    // document, but as the name of a composite binding.
    EXPECT_FALSE(p.input->switch_current_control_scheme("Wheel"));
}

// A binding listed in both groups is live under either scheme, served by its own device: a
// keyboard-locked player still runs on the pad's trigger, while a pad binding of the pad's group
// alone stays out.
TEST_F(PlayerInputTest, ABindingSharedWithTheLockedSchemeReadsItsOwnDevice) {
    // Replaces the fixture's asset before spawn() reads it. The trigger and the shift key each
    // list both groups, while the south button lists the pad's group alone.
    asset = InputActionAsset::from_json(R"({
      "name": "Shared",
      "maps": [{"name": "Play", "id": "m1",
        "actions": [
          {"name": "Run", "type": "Value", "id": "a1", "expectedControlType": "Button", "initialStateCheck": true},
          {"name": "Jump", "type": "Button", "id": "a2", "expectedControlType": "Button"}],
        "bindings": [
          {"name": "", "id": "b1", "path": "<Gamepad>/leftTrigger", "groups": "Gamepad;Keyboard", "action": "Run"},
          {"name": "", "id": "b2", "path": "<Keyboard>/leftShift", "groups": "Keyboard;Gamepad", "action": "Run"},
          {"name": "", "id": "b3", "path": "<Gamepad>/buttonSouth", "groups": "Gamepad", "action": "Jump"}]}],
      "controlSchemes": [
        {"name": "Keyboard", "bindingGroup": "Keyboard", "devices": [{"devicePath": "<Keyboard>"}, {"devicePath": "<Mouse>"}]},
        {"name": "Gamepad", "bindingGroup": "Gamepad", "devices": [{"devicePath": "<Gamepad>"}]}]
    })");
    input.gamepad_connected(0);
    frame();
    Player p = spawn("Keyboard");
    p.input->never_auto_switch_schemes = true;
    InputAction& run = p.input->find_action("Run");

    input.gamepad_trigger(0, "leftTrigger", 0.6f);
    input.gamepad_button(0, "buttonSouth", true);
    frame();
    EXPECT_EQ(p.input->current_control_scheme(), "Keyboard");
    EXPECT_NE(run.read_value<float>(), 0.0f) << "the trigger is bound in the keyboard's group too";
    EXPECT_FALSE(p.receiver->jump) << "the pad's own group is not the locked scheme's";

    // The trigger goes back to zero first, so a value of Run can now come only from the shift key.
    input.gamepad_trigger(0, "leftTrigger", 0);
    input.key_down("LeftShift");
    frame();
    EXPECT_NE(run.read_value<float>(), 0.0f);

    input.key_up("LeftShift");
    // Shift is up and pad 0's trigger is at zero, so the value must come from pad 1, which did not
    // exist when the scheme was chosen.
    input.gamepad_connected(1);
    input.gamepad_trigger(1, "leftTrigger", 1);
    frame();
    EXPECT_NE(run.read_value<float>(), 0.0f) << "a pad connected after the scheme was chosen counts too";
}

TEST_F(PlayerInputTest, DefaultMapEnablesOnlyThatMap) {
    Player p = spawn("", "Menu");
    EXPECT_TRUE(p.input->actions()->find_action_map("Menu")->enabled());
    EXPECT_FALSE(p.input->actions()->find_action_map("Play")->enabled());
    // Switching turns the old map off as well as the new one on, so two maps do not react to the
    // same key.
    p.input->switch_current_action_map("Play");
    EXPECT_FALSE(p.input->actions()->find_action_map("Menu")->enabled());
    EXPECT_EQ(p.input->current_action_map()->name(), "Play");
    // An unknown map throws, whereas an unknown control scheme returns false, so callers have to
    // handle the two differently.
    EXPECT_THROW(p.input->switch_current_action_map("Garage"), InputError);
}

TEST_F(PlayerInputTest, SceneDataConfiguresTheComponent) {
    const TypeInfo* type = TypeRegistry::instance().find("PlayerInput");
    // Fatal on failure, since the type is dereferenced in the lines that follow.
    ASSERT_NE(type, nullptr);
    for (auto field : {"actions", "default_scheme", "default_map", "never_auto_switch_schemes", "notification_behavior"})
        EXPECT_NE(type->find_field(field), nullptr) << field;
    GameObject& o = engine.create_object("FromData");
    o.set_active(false);
    // Adding by type information gives a general component reference. The cast holds because the
    // type was looked up as PlayerInput.
    auto& player = static_cast<PlayerInput&>(o.add_component(*type));
    auto& receiver = o.add_component<Receiver>();
    // The fields are set by name with generic values, as data would do it: an asset goes in as a
    // link and the notification behavior as the text "None". The object is still inactive, so all
    // of them are in place when the component starts.
    type->find_field("actions")->set(&player, AssetLink{asset});
    type->find_field("never_auto_switch_schemes")->set(&player, true);
    type->find_field("notification_behavior")->set(&player, Value("None"));
    o.set_active(true);
    EXPECT_TRUE(player.never_auto_switch_schemes);
    input.key_down("d");
    frame();
    EXPECT_TRUE(receiver.heard.empty()) << "notifications are off";
    // Turning notifications off stops the messages only. The actions still run and can be read
    // directly.
    EXPECT_EQ(player.find_action("Move").read_value<Vec2>(), (Vec2{1, 0}));
}

TEST_F(PlayerInputTest, WithoutAnAssetItWarnsAndStaysQuiet) {
    auto before = log::last_sequence();
    GameObject& o = engine.create_object("Empty");
    // The object is active here, so the component starts inside this call and the warning is in
    // the log before any frame has run.
    auto& player = o.add_component<PlayerInput>();
    EXPECT_TRUE(logged(before, "has no actions"));
    EXPECT_EQ(player.actions(), nullptr);
    EXPECT_THROW(player.find_action("Move"), InputError);
    // A component without actions must also get through a frame, although it has nothing to
    // update.
    frame();
}

}  // namespace
}  // namespace input_test
