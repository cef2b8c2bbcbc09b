// Keys and game controllers move a focus over the UI and click with it.
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/input/input_system.hpp"
#include "platform/services/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/button_shortcut.hpp"
#include "platform/ui/focus_navigation.hpp"
#include "platform/ui/slider.hpp"
#include "ui_fixture.hpp"

using namespace platform;
using namespace platform::ui;
using platform::input::InputSystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Base of the fixtures below: a scene on a desktop platform with one navigator and a probe that
// records what was clicked. SetUp runs no frame of its own, so a test can still change settings or
// add elements before the navigator first looks at the scene.
struct Focus : ui_test::UiScene {
    // The base fixture is constructed before this member, so the engine already exists when the
    // reference is bound.
    InputSystem& input = InputSystem::of(engine);
    GameObject* listener = nullptr;
    ui_test::Probe* probe = nullptr;
    FocusNavigation* navigation = nullptr;

    void SetUp() override {
        UiScene::SetUp();
        // The platform decides the input mode before any input arrives. On a desktop that is keys
        // and mouse, which the highlight test relies on for its first check.
        engine.services().set_runtime_platform(RuntimePlatform::desktop);
        listener = &engine.create_object("Listener");
        probe = &listener->add_component<ui_test::Probe>();
        navigation = &engine.create_object("Navigation").add_component<FocusNavigation>();
    }
    // No argument kind is set, so the default of MethodBinding stays. Callers that need a fixed
    // argument fill in the kind and its value themselves, as FocusConfirm does for "TakeText".
    MethodBinding bind(std::string method) {
        MethodBinding b;
        b.target = listener;
        b.component = "UiProbe";
        b.method = std::move(method);
        return b;
    }
    // A button whose click the probe records as "Ping".
    Button& button(const std::string& name, Vec2 position, GameObject* parent = nullptr, Vec2 size = {200, 80}) {
        // Without a parent the button ends up under the scene's canvas:
        // UnevenRowsOfAMenuAreWalkedAsTheyLook finds such elements by the path "Canvas/" plus
        // their name.
        auto& b = image(name, position, size, parent).add_component<Button>();
        b.on_click = {bind("Ping")};
        return b;
    }
    void frame(int count = 1) { engine.run_frames(count, ui_test::frame_time); }
    // One frame sees the key down and the next sees it up, so a following tap of the same key
    // counts as a new press. The hold is far too short to start repeating.
    void tap(const char* key) {
        input.key_down(key);
        frame();
        input.key_up(key);
        frame();
    }
    // Gives a name even without a focus, so a failed comparison prints "(none)" and no null
    // pointer is followed.
    std::string focused() {
        const Component* c = ui().focused();
        return c ? c->game_object().name() : "(none)";
    }
    // Counts only the plain "Ping" records. Entries such as "text back" or "float 0.6" in the same
    // list do not add to it.
    int clicks() const { return int(std::count(probe->calls.begin(), probe->calls.end(), "Ping")); }
};

// A 3 × 3 grid, rows from the top, created row by row: "r0c0" comes first in scene order.
struct FocusGrid : Focus {
    std::map<std::string, Button*> cells;
    void SetUp() override {
        Focus::SetUp();
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const std::string name = "r" + std::to_string(row) + "c" + std::to_string(col);
                // The y axis points up, so row 0 gets the largest y: r0c0 lies at (-300, 200),
                // r1c1 at (0, 0) and r2c2 at (300, -200). At 200 × 80 each, the buttons leave gaps
                // of 100 across and 120 down.
                cells[name] = &button(name, {float(col - 1) * 300, float(1 - row) * 200});
            }
    }
    // at() throws on a misspelt name, where operator[] would add a null button and quietly set the
    // focus to nothing.
    void focus(const std::string& name) { ui().set_focus(cells.at(name)); }
};

TEST_F(FocusGrid, TheFirstElementInSceneOrderTakesTheFocus) {
    // Creating the elements gives no focus; the navigator picks one when a frame runs.
    EXPECT_EQ(focused(), "(none)");
    frame();
    EXPECT_EQ(focused(), "r0c0");
}

TEST_F(FocusGrid, EachDirectionGoesToTheNearestElementThatWay) {
    struct Case {
        const char* from;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"r1c1", "Up", "r0c1"},    {"r1c1", "Down", "r2c1"},  {"r1c1", "Left", "r1c0"}, {"r1c1", "Right", "r1c2"},
        {"r1c1", "W", "r0c1"},     {"r1c1", "S", "r2c1"},     {"r1c1", "A", "r1c0"},    {"r1c1", "D", "r1c2"},
        {"r2c0", "Up", "r1c0"},    {"r0c2", "Left", "r0c1"},
        // Nothing lies that way: the focus stays.
        {"r0c0", "Up", "r0c0"},    {"r0c0", "Left", "r0c0"},  {"r2c2", "Down", "r2c2"}, {"r2c2", "Right", "r2c2"},
    };
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.key);
        // Each case sets its own starting point, so a wrong move in one does not spoil the next.
        focus(c.from);
        tap(c.key);
        EXPECT_EQ(focused(), c.expected);
    }
}

TEST_F(FocusGrid, AnElementOutOfLineIsTakenOnlyWhenNothingInLineIsThere) {
    // A button up and to the right of the grid's top row: right of r0c2 there is nothing in line.
    button("Corner", {700, 400});
    frame();
    // r1c2 covers y from -40 to 40 and Corner from 360 to 440, so they share no height. From r0c1
    // the button r0c2 shares the whole height, 160 to 240, and must win.
    focus("r1c2");
    tap("Right");
    EXPECT_EQ(focused(), "Corner") << "the only one that way, though not in line";
    focus("r0c1");
    tap("Right");
    EXPECT_EQ(focused(), "r0c2") << "the one in line wins over the corner";
}

TEST_F(Focus, UnevenRowsOfAMenuAreWalkedAsTheyLook) {
    // A main menu: a wide button, two half-width ones under it, a wide slider, a row of small ones.
    button("Play", {0, 105}, nullptr, {560, 150});
    button("Characters", {-290, -55}, nullptr, {520, 120});
    button("Store", {290, -55}, nullptr, {520, 120});
    image("Music", {90, -192}, {560, 36}).add_component<Slider>();
    button("Privacy", {-380, -385}, nullptr, {340, 90});
    button("RateUs", {0, -385}, nullptr, {340, 90});
    button("MoreGames", {380, -385}, nullptr, {340, 90});
    struct Case {
        const char* from;
        const char* key;
        const char* expected;
    };
    // Distances behind the harder rows: Characters ends at y -115, and the slider starts at -174,
    // a gap of 59, while Privacy starts at -340, a gap of 225. Going down from Music, RateUs and
    // MoreGames are equally far below, but the centre of RateUs is 90 to the side and that of
    // MoreGames 290.
    const Case cases[] = {
        {"Play", "Down", "Characters"},      // two equally near: the first
        {"Characters", "Right", "Store"},    // not Play, which lies above more than to the right
        {"Store", "Left", "Characters"},
        {"Characters", "Down", "Music"},     // the slider right below, not the small button in line
        {"Music", "Down", "RateUs"},
        {"MoreGames", "Up", "Music"},
        {"Store", "Up", "Play"},
        {"Play", "Up", "Play"},
    };
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.key);
        // The last component added is the Button or the Slider, so one line serves both kinds. An
        // element that gets another component after it would hand the wrong one to set_focus.
        ui().set_focus(engine.find(std::string("Canvas/") + c.from)->components().back().get());
        tap(c.key);
        EXPECT_EQ(focused(), c.expected);
    }
}

TEST_F(FocusGrid, ElementsAPointerCouldNotClickAreSkipped) {
    frame();
    cells["r1c1"]->game_object().set_active(false);
    focus("r1c0");
    tap("Right");
    EXPECT_EQ(focused(), "r1c2") << "past an inactive one";

    // Each obstacle is taken away before the next one is set up, so every skip has exactly one
    // reason.
    cells["r1c1"]->game_object().set_active(true);
    cells["r1c1"]->interactable = false;
    focus("r1c0");
    tap("Right");
    EXPECT_EQ(focused(), "r1c2") << "past one that is not interactable";

    cells["r1c1"]->interactable = true;
    // The cover reaches 130 to each side and 60 up and down, enough to hide all of r1c1. The
    // neighbours in the row begin 200 from the centre and stay free.
    image("Cover", {0, 0}, {260, 120});  // drawn over the middle button, so it takes its presses
    focus("r1c0");
    tap("Right");
    EXPECT_EQ(focused(), "r1c2") << "past one that something drawn over it hides";
}

TEST_F(FocusGrid, AFocusThatCanNoLongerBeClickedMovesToTheFirstElement) {
    frame();
    focus("r2c2");
    frame();
    cells["r2c2"]->game_object().set_active(false);
    frame();
    // The replacement is the first element in scene order, not the nearest one: r2c2 gives way to
    // r0c0 in the opposite corner, and r0c0 in turn to r0c1.
    EXPECT_EQ(focused(), "r0c0");
    cells["r0c0"]->interactable = false;
    frame();
    EXPECT_EQ(focused(), "r0c1");
}

// Two panels fill the same area and only one is active at the start, as with the screens of a
// menu. Which buttons can take the focus depends on the panels' active state alone.
struct FocusPanels : Focus {
    GameObject* main = nullptr;
    GameObject* levels = nullptr;
    void SetUp() override {
        Focus::SetUp();
        main = &rect("Main", {0, 0}, {1920, 1080}).game_object();
        levels = &rect("Levels", {0, 0}, {1920, 1080}).game_object();
        button("Play", {0, 100}, main);
        button("Exit", {0, -100}, main);
        button("Level1", {-200, 0}, levels);
        button("Back", {200, 0}, levels);
        levels->set_active(false);
    }
};

TEST_F(FocusPanels, SwitchingPanelsGivesTheFocusToTheNewPanelsFirstButton) {
    frame();
    EXPECT_EQ(focused(), "Play");
    // Both switches happen between two frames, so the navigator never sees a moment with both
    // panels shown or both hidden.
    main->set_active(false);
    levels->set_active(true);
    frame();
    EXPECT_EQ(focused(), "Level1");
}

TEST_F(FocusPanels, AClickThatSwitchesPanelsMovesTheFocusInTheSameFrame) {
    // Play was created first in the panel, which makes it the front child.
    auto* play = main->children().front()->get_component<Button>();
    MethodBinding hide, show;
    hide.target = main;
    hide.component = "GameObject";
    hide.method = "SetActive";
    hide.argument = ArgumentKind::bool_value;
    hide.bool_value = false;
    // The copy takes over component, method and argument kind; only the target and the value
    // differ.
    show = hide;
    show.target = levels;
    show.bool_value = true;
    // The new panel is shown before the old one is hidden. The second binding switches off the
    // object that holds the clicked button, and the click still has to run to its end.
    play->on_click = {show, hide};
    frame();
    input.key_down("Enter");
    // A single frame must do both: click Play and then choose a new focus, since nothing else runs
    // before the checks.
    frame();
    EXPECT_TRUE(levels->active_self());
    EXPECT_EQ(focused(), "Level1");
}

TEST_F(FocusPanels, OnlyElementsInsideTheGivenPanelsTakeTheFocus) {
    // The given panel is still inactive while Play and Exit are active outside it. Those must not
    // be used as a fallback, neither for the focus nor for the confirm key.
    navigation->panels = {levels};
    frame();
    EXPECT_EQ(focused(), "(none)") << "none of the panels is active: the navigator rests";
    input.key_down("Enter");
    frame();
    EXPECT_EQ(clicks(), 0);
    levels->set_active(true);
    frame();
    EXPECT_EQ(focused(), "Level1");
}

TEST_F(FocusPanels, AButtonOnACanvasAboveThePanelsLeavesThemTheFocus) {
    // An ad beside the pause panel, clickable, on the ad overlay's canvas above the game's.
    GameObject& ads = engine.create_object("Ads");
    // Without a panel list the topmost canvas with elements would take the focus, and this one
    // lies on top. The list has to narrow the choice before canvases are compared.
    ads.add_component<Canvas>().sort_order = 50;
    GameObject& ad = engine.create_object("Ad", &ads);
    auto& place = ad.add_component<RectTransform>();
    place.anchored_position = {700, 400};
    place.size_delta = {300, 250};
    ad.add_component<Image>();
    ad.add_component<Button>();
    navigation->panels = {main};
    frame();
    EXPECT_EQ(focused(), "Play");
    tap("Down");
    EXPECT_EQ(focused(), "Exit");
}

TEST_F(FocusPanels, ALockedPointerLeavesTheUiAlone) {
    frame();
    // Locking the pointer takes away a focus that was already set, and the confirm key pressed in
    // the same frame must not reach the button that had it.
    input.set_cursor_locked(true);
    input.key_down("Space");
    frame();
    EXPECT_EQ(focused(), "(none)");
    EXPECT_EQ(clicks(), 0);
}

// Two buttons whose clicks can be told apart: Play records "Ping", counted by clicks(), and Back
// records "text back", counted by backs(). Play is created first and so takes the focus in the
// first frame.
struct FocusConfirm : Focus {
    Button* play = nullptr;
    Button* back = nullptr;
    void SetUp() override {
        Focus::SetUp();
        play = &button("Play", {0, 100});
        back = &button("Back", {0, -100});
        MethodBinding marked = bind("TakeText");  // told apart from Play's clicks
        marked.argument = ArgumentKind::text_value;
        marked.text_value = "back";
        back->on_click = {marked};
    }
    // The names are filled in after the component was added. The tests do this before their first
    // frame, so the component first runs with the full lists.
    ButtonShortcut& shortcut(Button& on, std::vector<std::string> keys, std::vector<std::string> pads = {}) {
        auto& s = on.game_object().add_component<ButtonShortcut>();
        s.keys = std::move(keys);
        s.gamepad_buttons = std::move(pads);
        return s;
    }
    int backs() const { return int(std::count(probe->calls.begin(), probe->calls.end(), "text back")); }
};

TEST_F(FocusConfirm, EachPressClicksTheFocusedButtonOnce) {
    frame();
    input.key_down("Enter");
    frame(3);
    EXPECT_EQ(clicks(), 1) << "held, not pressed again";
    input.key_up("Enter");
    // Enter goes up while Space and the pad button go down, all before one frame. Clicking once
    // per key would bring the count to 3 here.
    input.key_down("Space");
    input.gamepad_button(0, "buttonSouth", true);
    frame();
    EXPECT_EQ(clicks(), 2) << "two presses in one frame click once";
    input.gamepad_button(0, "buttonSouth", false);
    frame();
    // Space is still held at this point, and the new press of the pad button counts all the same.
    input.gamepad_button(0, "buttonSouth", true);
    frame();
    EXPECT_EQ(clicks(), 3) << "the pad's A button";
    EXPECT_EQ(backs(), 0);
}

TEST_F(FocusConfirm, AShortcutOnTheFocusedButtonAndTheConfirmClickItOnce) {
    shortcut(*play, {"Enter"});
    frame();
    ASSERT_EQ(focused(), "Play");
    // Two paths lead to Play in this frame, its own shortcut and the confirm key on the focus. A
    // press handled by one must be used up for the other.
    input.key_down("Enter");
    frame();
    EXPECT_EQ(clicks(), 1);
}

TEST_F(FocusConfirm, AShortcutOnTheSameKeyElsewhereWinsOverTheFocus) {
    shortcut(*back, {"Escape", "Enter"}, {"buttonEast"});
    frame();
    ASSERT_EQ(focused(), "Play");
    input.key_down("Enter");
    frame();
    EXPECT_EQ(backs(), 1);
    EXPECT_EQ(clicks(), 0);
    // Enter is still down from before, so a total of 2 and not 3 also shows that a held key gives
    // no second click.
    input.gamepad_button(0, "buttonEast", true);
    frame();
    EXPECT_EQ(backs(), 2) << "back from the pad";
}

TEST_F(FocusConfirm, TwoShortcutsOnOneKeyClickOnlyTheFirst) {
    shortcut(*back, {"Escape"});
    shortcut(*play, {"Escape"});
    frame();
    input.key_down("Escape");
    frame();
    // The sum leaves open which of the two buttons takes the press; it fails if both do or
    // neither.
    EXPECT_EQ(backs() + clicks(), 1);
}

TEST_F(FocusConfirm, AShortcutUnderADialogLeavesThePressToTheDialog) {
    // The panel's back button was enabled first, so its shortcut steps first every frame.
    shortcut(*back, {"Escape"});
    GameObject& dialog_root = engine.create_object("Dialog");
    dialog_root.add_component<Canvas>().sort_order = 5;
    // The picture spans 1920 × 1080 on the higher canvas and so covers Back. That, and not the
    // focus, is what keeps Back's shortcut from clicking.
    image("Dim", {0, 0}, {1920, 1080}, &dialog_root);
    Button& close = button("Close", {0, -100}, &dialog_root);
    shortcut(close, {"Escape"});
    frame();
    input.key_down("Escape");
    frame();
    EXPECT_EQ(backs(), 0) << "the back button lies under the dialog";
    EXPECT_EQ(clicks(), 1) << "the dialog's close button takes Escape";
    // The frame after this sees the key up and the dialog gone, so the next key_down is a fresh
    // press and not the rest of the old one.
    input.key_up("Escape");
    dialog_root.set_active(false);
    frame();
    input.key_down("Escape");
    frame();
    EXPECT_EQ(backs(), 1) << "with the dialog gone, back takes it again";
}

// A slider in the middle of its range with a button above it. A frame runs before the focus is
// set, so that the navigator's own first choice is already made and the tests start on the slider.
struct FocusSliders : Focus {
    Slider* music = nullptr;
    Button* above = nullptr;
    void SetUp() override {
        Focus::SetUp();
        music = &image("Music", {0, 0}, {600, 40}).add_component<Slider>();
        music->load_value(0.5f);
        // The binding names no argument kind, yet the probe records the new value, as in "float
        // 0.6": the slider hands its value to the method.
        music->on_value_changed = {bind("TakeFloat")};
        above = &button("Close", {0, 200});
        frame();
        ui().set_focus(music);
    }
};

TEST_F(FocusSliders, LeftAndRightStepByATenthOfTheRangeAndNotify) {
    // The range is 0 to 1, so a step is 0.1 and the value goes 0.5, 0.6, 0.5, 0.4, with one
    // notification for each step.
    tap("Right");
    tap("Left");
    tap("Left");
    EXPECT_NEAR(music->value(), 0.4f, 1e-5);
    EXPECT_EQ(focused(), "Music");
    EXPECT_THAT(probe->calls, ElementsAre("float 0.6", "float 0.5", "float 0.4"));
    tap("Up");
    EXPECT_EQ(focused(), "Close") << "across the track the focus moves on";
}

TEST_F(FocusSliders, TheStepFollowsTheTracksDirectionAndRounding) {
    struct Case {
        SliderDirection direction;
        bool whole;
        float max;
        const char* key;
        float expected;  // from the middle of the range
    };
    // The whole-number rows start at half the maximum. With 4 that is 2, and a tenth of the range,
    // 0.4, is raised to a step of 1, which gives 3. With 40 it is 20, and the tenth is 4, which
    // gives 24. With top_to_bottom the value grows downwards, so Up lowers it from 0.5 to 0.4.
    const Case cases[] = {
        {SliderDirection::right_to_left, false, 1, "Left", 0.6f},
        {SliderDirection::bottom_to_top, false, 1, "Up", 0.6f},
        {SliderDirection::top_to_bottom, false, 1, "Up", 0.4f},
        {SliderDirection::left_to_right, true, 4, "Right", 3},   // a tenth is less than one
        {SliderDirection::left_to_right, true, 40, "Right", 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        music->direction = c.direction;
        music->load_whole_numbers(c.whole);
        // The maximum goes in before the value, so that c.max / 2 lies inside the range when it is
        // loaded.
        music->load_max_value(c.max);
        music->load_value(c.max / 2);
        ui().set_focus(music);
        tap(c.key);
        EXPECT_NEAR(music->value(), c.expected, 1e-5);
    }
}

TEST_F(FocusSliders, AtTheEndOfTheRangeNothingChanges) {
    music->load_value(1);
    tap("Right");
    EXPECT_EQ(music->value(), 1);
    EXPECT_EQ(focused(), "Music");
    // The binding was in place before load_value(1), so the empty list shows two things: loading a
    // value does not notify, and neither does a step that cannot change it.
    EXPECT_TRUE(probe->calls.empty());
}

struct FocusRow : Focus {
    void SetUp() override {
        Focus::SetUp();
        // Eight buttons, 220 apart from x -880 to 660, leave room for seven moves to the right,
        // more than any test here makes.
        for (int i = 0; i < 8; ++i) button("b" + std::to_string(i), {float(i - 4) * 220, 0}, nullptr, {150, 80});
        frame();
    }
    // Works only for the names "b0" to "b7", where the second character is the number. Without a
    // focus it reads the n of "(none)" and returns 62, which matches no expected index.
    int index() { return focused()[1] - '0'; }
};

// A frame lasts 1/60 s. Counting from the push, the checks come after 1, 21, 27 and 36 frames,
// while the repeats are due at 0.4 s and 0.55 s. The next would come at 0.7 s, so each check keeps
// clear of a step.
TEST_F(FocusRow, AHeldStickMovesAtOnceThenRepeatsAfterTheDelay) {
    input.gamepad_stick(0, "leftStick", {0.3f, 0});
    frame(60);
    EXPECT_EQ(index(), 0) << "inside the dead zone";
    input.gamepad_stick(0, "leftStick", {0.9f, 0.1f});
    frame();
    EXPECT_EQ(index(), 1) << "at once";
    frame(20);  // 0.35 s into the hold
    EXPECT_EQ(index(), 1);
    frame(6);  // 0.45 s
    EXPECT_EQ(index(), 2) << "the first repeat after 0.4 s";
    frame(9);  // 0.6 s
    EXPECT_EQ(index(), 3) << "then one every 0.15 s";
    // One frame with the stick at rest ends the hold; the push after it starts again with a move
    // at once and the full delay.
    input.gamepad_stick(0, "leftStick", {0, 0});
    frame();
    input.gamepad_stick(0, "leftStick", {1, 0});
    frame();
    EXPECT_EQ(index(), 4) << "a new push moves at once again";
}

TEST_F(FocusRow, TheDpadAndHeldKeysRepeatToo) {
    input.gamepad_button(0, "dpad/right", true);
    frame(27);  // 0.45 s
    EXPECT_EQ(index(), 2);
    input.gamepad_button(0, "dpad/right", false);
    // No idle frame lies between the pad and the key, yet the key starts a hold of its own: one
    // move at once and one after 0.4 s, from 2 to 4. Had the old hold gone on, steps at 0.55, 0.7
    // and 0.85 s would have led to 5.
    input.key_down("Right");
    frame(27);
    EXPECT_EQ(index(), 4);
}

TEST_F(FocusRow, TheOnScreenPadDoesNotNavigate) {
    // This value is sent to the control by its path, as an on-screen stick does, and not through
    // gamepad_stick. Even a full push must leave the focus where it is.
    input.send_control_value("<Gamepad>/leftStick", Vec2{1, 0});
    frame(3);
    EXPECT_EQ(index(), 0);
}

TEST_F(Focus, OnlyTheTopmostCanvasWithElementsTakesTheFocus) {
    button("Below", {0, 0});
    GameObject& dialog_root = engine.create_object("Dialog");
    auto& dialog = dialog_root.add_component<Canvas>();
    dialog.sort_order = 5;
    GameObject& close = engine.create_object("Close", &dialog_root);
    auto& r = close.add_component<RectTransform>();
    // Close lies away from Below and does not cover it, so only the order of the canvases can keep
    // Below out of reach.
    r.anchored_position = {600, 300};
    r.size_delta = {100, 100};
    close.add_component<Image>();
    close.add_component<Button>();
    // A canvas above both with a picture and no button does not take the focus from the dialog.
    GameObject& badge = engine.create_object("Badge");
    badge.add_component<Canvas>().sort_order = 9;
    GameObject& picture = engine.create_object("Picture", &badge);
    auto& corner = picture.add_component<RectTransform>();
    corner.anchored_position = {-800, -450};
    picture.add_component<Image>();
    frame();
    EXPECT_EQ(focused(), "Close");
    tap("Left");
    EXPECT_EQ(focused(), "Close") << "the lower canvas's button is out of reach";
    // Only the Canvas component is switched off; its object stays active. That is enough for its
    // elements to stop counting.
    dialog.set_enabled(false);
    frame();
    EXPECT_EQ(focused(), "Below");
}

TEST_F(Focus, TheHighlightShowsForKeysAndPadsOnly) {
    button("Play", {0, 0});
    input.mouse_moved({300, 300}, {});  // the window tells where the pointer rests: not a use
    frame();
    EXPECT_TRUE(ui().focus_highlighted()) << "keys and mouse before any input on a desktop";
    input.mouse_moved_by({5, 0});
    frame();
    EXPECT_FALSE(ui().focus_highlighted()) << "the mouse in use";
    EXPECT_EQ(focused(), "Play") << "the focus stays, unframed";
    // With a single button there is nowhere to move, so this press does nothing but bring the
    // highlight back.
    input.key_down("Down");
    frame();
    EXPECT_TRUE(ui().focus_highlighted());
    input.key_up("Down");
    input.mouse_moved({400, 300}, {});  // a free pointer, as the window reports it: a place, no look
    frame();
    EXPECT_FALSE(ui().focus_highlighted()) << "the free pointer moved";
    input.key_down("Down");
    frame();
    EXPECT_TRUE(ui().focus_highlighted());
    // Down is still held here: a key that stays down does not keep the highlight once another
    // device is used.
    input.touch_began(0, {10, 10});
    frame();
    EXPECT_FALSE(ui().focus_highlighted()) << "touch";
    input.gamepad_button(0, "buttonWest", true);
    frame();
    EXPECT_TRUE(ui().focus_highlighted()) << "a game controller";
    navigation->set_enabled(false);
    frame();
    EXPECT_EQ(focused(), "(none)") << "no navigator, no focus";
}

TEST_F(Focus, BadSettingsAreReportedAndSetRight) {
    // This replaces the whole list, so once the unknown name is dropped no confirm key is left,
    // and Enter does nothing at the end.
    navigation->confirm_keys = {"Entr"};
    navigation->stick_dead_zone = 3;
    navigation->repeat_delay = -1;
    // This navigator keeps its default settings, where Enter confirms. The missing click at the
    // end therefore shows that it really rests.
    auto& second = engine.create_object("Second").add_component<FocusNavigation>();
    button("Play", {0, 0});
    // The settings are changed before any frame has run, and the messages are expected from the
    // first one, so the mark goes right before it.
    const auto mark = log::last_sequence();
    frame();
    std::string lines;
    for (const auto& e : log::since(mark)) lines += e.text + "\n";
    EXPECT_THAT(lines, HasSubstr("FocusNavigation on 'Navigation': unknown confirm key 'Entr' is left out"));
    EXPECT_THAT(lines, HasSubstr("stick_dead_zone 3 is outside 0.05 … 0.95; 0.5 is used"));
    EXPECT_THAT(lines, HasSubstr("repeat_delay -1 is not a positive time; 0.4 is used"));
    EXPECT_THAT(lines, HasSubstr("FocusNavigation on 'Second' rests: the one on 'Navigation' moves this scene's focus"));
    input.key_down("Enter");
    frame();
    EXPECT_EQ(clicks(), 0) << "the misspelt key is not Enter, and the second navigator does not confirm";
    (void)second;
}

}  // namespace
