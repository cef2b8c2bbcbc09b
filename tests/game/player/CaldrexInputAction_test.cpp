// The touch controller's input actions: the document's content, the typed wrapper's lookups,
// cached scheme indexes, callback registration, and what the actions report for real input.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "game/player/input/CaldrexInputAction.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/player_input.hpp"
#include "platform/runtime/assets.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

namespace {

using namespace platform;
using namespace platform::input;

// Counts every call and remembers the phases it heard.
struct PlayerCallbacks : CaldrexInputAction::IPlayerActions {
    // Entries read as "OnMove started" and keep call order, so a test can compare a whole press
    // and release with one list.
    std::vector<std::string> heard;
    void Note(const char* what, const CaldrexInputAction::CallbackContext& c) {
        heard.push_back(std::string(what) + " " + std::string(phase_name(c.phase)));
    }
    void OnMove(const CaldrexInputAction::CallbackContext& c) override { Note("OnMove", c); }
    void OnLook(const CaldrexInputAction::CallbackContext& c) override { Note("OnLook", c); }
    void OnRun(const CaldrexInputAction::CallbackContext& c) override { Note("OnRun", c); }
};

// Keeps method names without the phase, so two phases of one press show up as two equal entries.
struct UICallbacks : CaldrexInputAction::IUIActions {
    std::vector<std::string> heard;
    void Note(const char* what) { heard.push_back(what); }
    void OnNavigate(const CaldrexInputAction::CallbackContext&) override { Note("OnNavigate"); }
    void OnSubmit(const CaldrexInputAction::CallbackContext&) override { Note("OnSubmit"); }
    void OnCancel(const CaldrexInputAction::CallbackContext&) override { Note("OnCancel"); }
    void OnPoint(const CaldrexInputAction::CallbackContext&) override { Note("OnPoint"); }
    void OnClick(const CaldrexInputAction::CallbackContext&) override { Note("OnClick"); }
    void OnScrollWheel(const CaldrexInputAction::CallbackContext&) override { Note("OnScrollWheel"); }
    void OnMiddleClick(const CaldrexInputAction::CallbackContext&) override { Note("OnMiddleClick"); }
    void OnRightClick(const CaldrexInputAction::CallbackContext&) override { Note("OnRightClick"); }
    void OnTrackedDevicePosition(const CaldrexInputAction::CallbackContext&) override { Note("OnTrackedDevicePosition"); }
    void OnTrackedDeviceOrientation(const CaldrexInputAction::CallbackContext&) override {
        Note("OnTrackedDeviceOrientation");
    }
};

class CaldrexInputActionTest : public ::testing::Test {
protected:
    Engine engine;
    // Members are built in declaration order: the engine has to come before its input system is
    // looked up. Destruction runs the other way, so the actions go before the engine.
    InputSystem& input = InputSystem::of(engine);
    CaldrexInputAction actions;
    // The tests run a frame after changing input and before reading the actions, so that the
    // change has been processed.
    void Frame(int count = 1) { engine.run_frames(count, 1.0 / 60.0); }
};

// The wrapper's maps, actions, bindings and schemes are the asset file's, as the game loads it.
TEST_F(CaldrexInputActionTest, TheWrappersActionsAndBindingsComeFromTheAssetFile) {
    const InputActionSetDefinition& file =
        Assets::load<InputActionAsset>("input/CaldrexInputAction.inputactions")->definition();
    EXPECT_EQ(actions.asset()->name(), file.name);
    std::size_t action_count = 0;
    for (const auto& map : file.maps) {
        InputActionMap* built = actions.asset()->find_action_map(map.name);
        ASSERT_NE(built, nullptr) << map.name;
        EXPECT_EQ(built->id(), map.id);
        // Stops the test on a mismatch, because the loop below indexes the built actions by the
        // file's positions.
        ASSERT_EQ(built->actions().size(), map.actions.size()) << map.name;
        for (std::size_t i = 0; i < map.actions.size(); ++i) {
            EXPECT_EQ(built->actions()[i]->name(), map.actions[i].name) << map.name;
            EXPECT_EQ(built->actions()[i]->id(), map.actions[i].id) << map.actions[i].name;
            // Compares pointers: the "Map/Action" path has to lead to the same object the map
            // holds, not to an equal one.
            EXPECT_EQ(actions.FindAction(map.name + "/" + map.actions[i].name), built->actions()[i].get());
        }
        EXPECT_EQ(built->bindings(), map.bindings) << map.name;
        action_count += map.actions.size();
    }
    // The loop walks only the file's maps, so an extra map with actions in the wrapper would slip
    // through it. The total exposes that.
    EXPECT_EQ(actions.GetEnumerator().size(), action_count);
    EXPECT_EQ(actions.controlSchemes(), file.control_schemes);
}

TEST(CaldrexInputActionDocument, MapsActionsAndSchemesInDocumentOrder) {
    InputActionSetDefinition d = parse_input_actions(CaldrexInputAction::Json());
    EXPECT_EQ(d.name, "CaldrexInputAction");
    ASSERT_EQ(d.maps.size(), 2u);
    EXPECT_EQ(d.maps[0].name, "Player");
    EXPECT_EQ(d.maps[1].name, "UI");

    struct Row {
        const char* name;
        InputActionType type;
        const char* control;
        bool check;
    };
    using T = InputActionType;
    // Run is a value action although its control is a Button, unlike Submit in the UI map. Its
    // state is therefore read as a float in the tests further down.
    const Row player[] = {{"Move", T::value, "Vector2", true}, {"Look", T::value, "Vector2", true},
                          {"Run", T::value, "Button", true}};
    const Row ui[] = {
        {"Navigate", T::value, "Vector2", true},        {"Submit", T::button, "Button", false},
        {"Cancel", T::button, "Button", false},         {"Point", T::pass_through, "Vector2", false},
        {"Click", T::pass_through, "Button", false},    {"ScrollWheel", T::pass_through, "Vector2", false},
        {"MiddleClick", T::pass_through, "", false},    {"RightClick", T::pass_through, "", false},
        {"TrackedDevicePosition", T::pass_through, "Vector3", false},
        {"TrackedDeviceOrientation", T::pass_through, "Quaternion", false},
    };
    // ASSERT_EQ returns from the lambda only. A wrong count in one map skips that map's rows,
    // which would otherwise be indexed out of range, and the next map is still checked.
    auto check = [](const std::vector<InputActionDefinition>& actual, const Row* rows, std::size_t count) {
        ASSERT_EQ(actual.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(actual[i].name, rows[i].name);
            EXPECT_EQ(actual[i].type, rows[i].type) << rows[i].name;
            EXPECT_EQ(actual[i].expected_control_type, rows[i].control) << rows[i].name;
            EXPECT_EQ(actual[i].initial_state_check, rows[i].check) << rows[i].name;
            EXPECT_TRUE(actual[i].processors.empty() && actual[i].interactions.empty()) << rows[i].name;
        }
    };
    check(d.maps[0].actions, player, std::size(player));
    check(d.maps[1].actions, ui, std::size(ui));

    // A row holds the scheme name, its first device and its second device, with null where the
    // scheme has one device. The name is also the expected binding group, which is what the mask
    // tests filter by.
    const char* schemes[][3] = {{"Keyboard&Mouse", "<Keyboard>", "<Mouse>"}, {"Gamepad", "<Gamepad>", nullptr},
                                {"Touch", "<Touchscreen>", nullptr},          {"Joystick", "<Joystick>", nullptr},
                                {"XR", "<XRController>", nullptr}};
    ASSERT_EQ(d.control_schemes.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& s = d.control_schemes[i];
        EXPECT_EQ(s.name, schemes[i][0]);
        EXPECT_EQ(s.binding_group, schemes[i][0]);
        ASSERT_EQ(s.devices.size(), schemes[i][2] ? 2u : 1u) << s.name;
        EXPECT_EQ(s.devices[0].device_path, schemes[i][1]);
        if (schemes[i][2]) EXPECT_EQ(s.devices[1].device_path, schemes[i][2]);
        for (const auto& dev : s.devices) EXPECT_FALSE(dev.is_optional || dev.is_or) << s.name;
    }

    // Every identifier is a GUID of its own.
    std::set<std::string> ids;
    // Counts the ids put into the set. A duplicate is stored once but counted twice, so the set
    // ends up smaller than the count. With 2 maps, 13 actions and 51 bindings both should reach
    // 66.
    std::size_t count = 0;
    // Accepts 36 characters with dashes at 8, 13, 18 and 23 and hex digits elsewhere. The cast
    // matters because isxdigit is undefined for negative char values.
    auto guid = [](const std::string& id) {
        if (id.size() != 36) return false;
        for (std::size_t i = 0; i < id.size(); ++i) {
            bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
        }
        return true;
    };
    for (const auto& m : d.maps) {
        ids.insert(m.id);
        ++count;
        for (const auto& a : m.actions) ids.insert(a.id), ++count;
        for (const auto& b : m.bindings) ids.insert(b.id), ++count;
    }
    EXPECT_EQ(ids.size(), count);
    for (const auto& id : ids) EXPECT_TRUE(guid(id)) << id;
}

TEST(CaldrexInputActionDocument, BindingsAsListed) {
    InputActionSetDefinition d = parse_input_actions(CaldrexInputAction::Json());
    // Positions follow the document: binding 0, the composite at 1, its eight parts at 2 to 9,
    // then 10 to 12, which makes 13. A binding inserted early shifts the indexes after it.
    const auto& player = d.maps[0].bindings;
    ASSERT_EQ(player.size(), 13u);
    EXPECT_EQ(player[1].name, "WASD");
    EXPECT_EQ(player[1].path, "Dpad");
    EXPECT_TRUE(player[1].is_composite);
    EXPECT_EQ(player[1].groups, "");
    const char* parts[][2] = {{"up", "<Keyboard>/w"},      {"up", "<Keyboard>/upArrow"},
                              {"down", "<Keyboard>/s"},    {"down", "<Keyboard>/downArrow"},
                              {"left", "<Keyboard>/a"},    {"left", "<Keyboard>/leftArrow"},
                              {"right", "<Keyboard>/d"},   {"right", "<Keyboard>/rightArrow"}};
    // Part names repeat: "up" is listed for both W and the up arrow, so letters and arrows feed
    // one composite instead of needing two. Parts follow their composite directly, hence the
    // offset of 2.
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(player[2 + i].name, parts[i][0]);
        EXPECT_EQ(player[2 + i].path, parts[i][1]);
        EXPECT_EQ(player[2 + i].groups, "Keyboard&Mouse;Gamepad");
        EXPECT_TRUE(player[2 + i].is_part_of_composite);
        EXPECT_EQ(player[2 + i].action, "Move");
    }
    // These are the same two groups as on the key parts but in the opposite order. Groups are
    // compared as plain text here, so reordering them in the document fails the test.
    EXPECT_EQ(player[0].groups, "Gamepad;Keyboard&Mouse");
    EXPECT_EQ(player[10].path, "<Gamepad>/rightStick");
    EXPECT_EQ(player[12].path, "<Keyboard>/leftShift");
    EXPECT_EQ(player[12].groups, "Keyboard&Mouse;Gamepad");

    // As with the Player map, the indexes are document positions, and the count is asserted first
    // so that the highest one, 37, exists.
    const auto& ui = d.maps[1].bindings;
    ASSERT_EQ(ui.size(), 38u);
    EXPECT_EQ(ui[1].groups, ";Gamepad") << "the leading ';' is kept";
    EXPECT_EQ(ui[10].name, "Joystick");
    EXPECT_EQ(ui[15].name, "Keyboard");
    EXPECT_EQ(ui[24].path, "*/{Submit}");
    EXPECT_EQ(ui[24].groups, "");
    EXPECT_EQ(ui[28].path, "<Touchscreen>/touch*/position");
    EXPECT_EQ(ui[28].groups, "Touch");
    EXPECT_EQ(ui[32].path, "<XRController>/trigger");
    EXPECT_EQ(ui[37].path, "<XRController>/deviceRotation");
    int composites = 0;
    // Adds the flag as 0 or 1, so the sum is the number of composite headers; their parts do not
    // count.
    for (const auto& b : ui) composites += b.is_composite;
    EXPECT_EQ(composites, 3);
}

TEST_F(CaldrexInputActionTest, TheWrapperNamesEveryMapAndAction) {
    EXPECT_EQ(actions.Player().Get()->name(), "Player");
    EXPECT_EQ(actions.Player().Move()->name(), "Move");
    EXPECT_EQ(actions.Player().Run()->full_name(), "Player/Run");
    EXPECT_EQ(actions.UI().TrackedDeviceOrientation()->name(), "TrackedDeviceOrientation");
    // The UI view converts implicitly to a map pointer. It has to be the map the asset finds by
    // name, so a change made through either one is seen through the other.
    CaldrexInputAction::InputActionMap* ui = actions.UI();
    EXPECT_EQ(ui, actions.asset()->find_action_map("UI"));
    std::vector<std::string> names;
    // Iteration goes through the maps in document order, Player's 3 actions and then the UI's 10.
    // That is why 13 names start with Move and end with the last UI action.
    for (auto* action : actions) names.push_back(action->name());
    EXPECT_EQ(names.size(), 13u);
    EXPECT_EQ(names.front(), "Move");
    EXPECT_EQ(names.back(), "TrackedDeviceOrientation");
    EXPECT_EQ(actions.GetEnumerator().size(), 13u);
    EXPECT_TRUE(actions.Contains(actions.UI().Click()));
    // The 13 Player bindings plus the 38 UI bindings, composites and their parts included.
    EXPECT_EQ(actions.bindings().size(), 51u);
    EXPECT_EQ(actions.controlSchemes().size(), 5u);
    EXPECT_EQ(actions.FindAction("UI/Point"), actions.UI().Point());
}

TEST_F(CaldrexInputActionTest, AMissingActionNameFailsWithTheError) {
    // Without the flag an unknown name gives null, so such a caller has to check the result.
    // Passing true turns the same miss into an exception that names both the action and the asset.
    EXPECT_EQ(actions.FindAction("Jump"), nullptr);
    try {
        actions.FindAction("Jump", true);
        FAIL() << "no error";
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), "Cannot find action 'Jump' in 'CaldrexInputAction'");
    }
}

TEST_F(CaldrexInputActionTest, SchemeIndexesAreLookedUpOnceAndCached) {
    // Later checks are relative to this value, so lookups made while the wrapper was built do not
    // disturb them.
    int before = actions.asset()->scheme_lookups();
    const auto& touch = actions.TouchScheme();
    EXPECT_EQ(touch.name, "Touch");
    EXPECT_EQ(actions.asset()->scheme_lookups(), before + 1);
    // The same address shows that both reads return the one stored scheme rather than a fresh
    // copy.
    EXPECT_EQ(&actions.TouchScheme(), &touch);
    EXPECT_EQ(actions.asset()->scheme_lookups(), before + 1) << "the second read uses the cached index";
    EXPECT_EQ(actions.KeyboardMouseScheme().binding_group, "Keyboard&Mouse");
    EXPECT_EQ(actions.GamepadScheme().name, "Gamepad");
    EXPECT_EQ(actions.JoystickScheme().name, "Joystick");
    EXPECT_EQ(actions.XRScheme().name, "XR");
    // Five schemes cost one lookup each: one for Touch above and four for the others. The repeated
    // Touch read adds nothing.
    EXPECT_EQ(actions.asset()->scheme_lookups(), before + 5);
}

TEST_F(CaldrexInputActionTest, TheTouchMaskLeavesThePlayerMapWithoutBindings) {
    for (auto* action : {actions.Player().Move(), actions.Player().Look(), actions.Player().Run()})
        EXPECT_FALSE(action->active_bindings().empty()) << action->name();
    // The mask keeps only bindings that carry the Touch group. The Player map has none, so its
    // three actions lose their input while the mask is set, although the actions themselves
    // remain.
    actions.bindingMask(InputBinding::mask_by_group(actions.TouchScheme().binding_group));
    for (auto* action : {actions.Player().Move(), actions.Player().Look(), actions.Player().Run()})
        EXPECT_TRUE(action->active_bindings().empty()) << action->name();
    // The UI map does have touch bindings: under the same mask one is left for Point and one for
    // Click.
    EXPECT_EQ(actions.UI().Point()->active_bindings().size(), 1u);
    EXPECT_EQ(actions.UI().Click()->active_bindings().size(), 1u);

    // The Player bindings belong to both the keyboard and the gamepad schemes.
    for (auto* scheme : {&actions.KeyboardMouseScheme(), &actions.GamepadScheme()}) {
        // Setting a mask replaces the previous one, so the Touch filter does not carry over into
        // these counts.
        actions.bindingMask(InputBinding::mask_by_group(scheme->binding_group));
        // The eight key parts of the composite carry both groups, so they stay active even under
        // the gamepad scheme and account for eight of the nine.
        EXPECT_EQ(actions.Player().Move()->active_bindings().size(), 9u) << scheme->name;
        EXPECT_EQ(actions.Player().Run()->active_bindings().size(), 2u) << scheme->name;
    }
    // An empty optional removes the filter, after which the getter reports no mask at all.
    actions.bindingMask(std::nullopt);
    EXPECT_FALSE(actions.bindingMask().has_value());
}

TEST_F(CaldrexInputActionTest, MoveIsADpadOfLettersAndArrows) {
    // Maps are enabled one by one: turning on Player must leave UI off.
    actions.Player().Enable();
    EXPECT_TRUE(actions.Player().enabled());
    EXPECT_FALSE(actions.UI().enabled());
    // About 0.707, the length of each component when a diagonal is scaled to length one. W and D
    // together give (0.707, 0.707) rather than (1, 1), so moving diagonally is not faster.
    const float d = std::sqrt(0.5f);
    // Opposite keys cancel, so W with S gives (0, 0). The names mix "leftArrow" with "Down" and
    // "Right", so both ways of naming an arrow key are exercised.
    const std::pair<std::vector<const char*>, Vec2> cases[] = {
        {{"a"}, {-1, 0}},          {{"leftArrow"}, {-1, 0}}, {{"upArrow"}, {0, 1}}, {{"s"}, {0, -1}},
        {{"w", "d"}, {d, d}},      {{"Down", "Right"}, {d, -d}}, {{"w", "s"}, {0, 0}},
    };
    for (const auto& [keys, expected] : cases) {
        for (auto key : keys) input.key_down(key);
        Frame();
        Vec2 v = actions.Player().Move()->read_value<Vec2>();
        EXPECT_NEAR(v.x, expected.x, 1e-6f) << keys[0];
        EXPECT_NEAR(v.y, expected.y, 1e-6f) << keys[0];
        // Releases the keys and runs a frame so that one case's keys are not still held in the
        // next.
        input.all_keys_up();
        Frame();
    }
    input.key_down("LeftShift");
    Frame();
    EXPECT_FLOAT_EQ(actions.Player().Run()->read_value<float>(), 1);
    input.gamepad_stick(0, "rightStick", {0, 1});
    Frame();
    EXPECT_EQ(actions.Player().Look()->read_value<Vec2>(), (Vec2{0, 1}));
}

TEST_F(CaldrexInputActionTest, SetCallbacksKeepsOneSubscriberPerMapAndPhase) {
    PlayerCallbacks first, second;
    auto player = actions.Player();
    // Returns nine counts, three phases for each of three actions, of the subscriptions that
    // belong to one receiver. A result of all ones means it is hooked up exactly once everywhere,
    // and all zeros that it is fully detached.
    auto subscribed = [&](const void* who) {
        std::vector<std::size_t> counts;
        for (auto* a : {player.Move(), player.Look(), player.Run()})
            counts.insert(counts.end(), {a->started.count(who), a->performed.count(who), a->canceled.count(who)});
        return counts;
    };
    const std::vector<std::size_t> once(9, 1), none(9, 0);
    player.SetCallbacks(&first);
    // Registering the same receiver again must not add a second subscription, or it would hear
    // each phase twice.
    player.SetCallbacks(&first);
    EXPECT_EQ(subscribed(&first), once);
    // A new receiver replaces the old one instead of joining it, so the first drops to nine zeros.
    player.SetCallbacks(&second);
    EXPECT_EQ(subscribed(&first), none);
    EXPECT_EQ(subscribed(&second), once);
    player.SetCallbacks(nullptr);
    EXPECT_EQ(subscribed(&second), none);
    // Called without a receiver, count() covers all subscribers, so this also catches a leftover
    // that belongs to neither of the two.
    for (auto* a : {player.Move(), player.Look(), player.Run()})
        EXPECT_EQ(a->started.count() + a->performed.count() + a->canceled.count(), 0u) << a->name();

    // Registered callbacks hear all three phases of their action.
    player.SetCallbacks(&first);
    actions.Enable();
    input.key_down("d");
    Frame();
    input.key_up("d");
    Frame();
    // The press gives started and performed, the release gives canceled. Look and Run got no input
    // and stay out of the list.
    EXPECT_EQ(first.heard, (std::vector<std::string>{"OnMove started", "OnMove performed", "OnMove canceled"}));
}

TEST_F(CaldrexInputActionTest, UICallbacksPairEachActionWithItsMethod) {
    UICallbacks ui;
    actions.UI().SetCallbacks(&ui);
    // The second call repeats the registration on purpose; the count of one per action below shows
    // it did not double.
    actions.UI().SetCallbacks(&ui);
    for (const auto& a : actions.asset()->find_action_map("UI")->actions())
        EXPECT_EQ(a->performed.count(&ui), 1u);
    actions.UI().Enable();
    input.key_down("Enter");
    input.mouse_button(MouseButton::right, true);
    Frame();
    // One press of Enter is heard twice because Submit is a button action, while the pass-through
    // RightClick is heard once. A callback wired to the wrong action would show up here under
    // another name.
    EXPECT_EQ(ui.heard, (std::vector<std::string>{"OnSubmit", "OnSubmit", "OnRightClick"}));
    actions.UI().SetCallbacks(nullptr);
    // The receiver was removed while Enter was still held, so the release goes unheard and the
    // list stays at three.
    input.key_up("Enter");
    Frame();
    EXPECT_EQ(ui.heard.size(), 3u);
}

TEST_F(CaldrexInputActionTest, DisposeDestroysTheActions) {
    actions.Enable();
    // Disposes while the maps are still enabled, the case in which a later frame could touch
    // destroyed actions.
    actions.Dispose();
    EXPECT_EQ(actions.asset(), nullptr);
    // The Player view can still be asked for after disposal, but its actions come back null.
    EXPECT_EQ(actions.Player().Move(), nullptr);
    input.key_down("w");
    Frame();  // nothing left to update
}

// A player-input component given this asset serves the controller's lookups, and its messages
// reach the other components of its object.
struct MoveListener : Component {
    Vec2 move;
    bool run = false;
    void OnMove(Vec2 v) { move = v; }
    void OnRun(bool pressed) { run = pressed; }
};

}  // namespace

// Messages find methods by their registered names, so a handler left out here would not be reached
// by the player input.
AXESTORM_REGISTER_TYPE_NAMED(MoveListener, "CaldrexTestMoveListener") {
    type.method("OnMove", &MoveListener::OnMove).method("OnRun", &MoveListener::OnRun);
}

namespace {

TEST_F(CaldrexInputActionTest, APlayerInputWithTheAssetSendsItsMessages) {
    auto asset = Assets::load<InputActionAsset>("input/CaldrexInputAction.inputactions");
    GameObject& hero = engine.create_object("Hero");
    // Kept inactive while it is put together, so the asset, the default map and the listener are
    // in place before the player input is enabled.
    hero.set_active(false);
    auto& player = hero.add_component<PlayerInput>();
    player.actions_asset = asset;
    player.default_map = "Player";
    auto& listener = hero.add_component<MoveListener>();
    hero.set_active(true);
    // No device has been used yet; this is the scheme chosen at activation.
    EXPECT_EQ(player.current_control_scheme(), "Keyboard&Mouse");
    EXPECT_NE(player.actions()->find_action("Run"), nullptr);

    input.key_down("leftArrow");
    input.key_down("LeftShift");
    Frame();
    EXPECT_EQ(listener.move, (Vec2{-1, 0}));
    EXPECT_TRUE(listener.run);
    // Gamepad input alone is enough to switch the scheme, even while keys are still held down.
    input.gamepad_trigger(0, "leftTrigger", 1);
    Frame();
    EXPECT_EQ(player.current_control_scheme(), "Gamepad");
    input.key_up("leftArrow");
    Frame();
    // The key is released after the switch to the gamepad, and the listener must still get a zero
    // move. Otherwise it would stay at (-1, 0) and the character would keep walking.
    EXPECT_EQ(listener.move, (Vec2{0, 0}));
}

}  // namespace
