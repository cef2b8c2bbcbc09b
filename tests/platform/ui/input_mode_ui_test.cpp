// What the screen shows follows the input mode; keys and pad buttons can stand in for a tap.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/input/input_system.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"
#include "platform/ui/button_shortcut.hpp"
#include "platform/ui/clickable.hpp"
#include "platform/ui/show_by_input_mode.hpp"
#include "ui_fixture.hpp"

using namespace platform;
using namespace platform::ui;
using platform::input::InputSystem;

namespace {

// Each entry ends with a newline, so counting newlines in the result counts messages.
// ItsOwnObjectOrAParentIsReportedAndLeftAlone uses this to find repeated reports.
std::string lines_since(std::uint64_t mark, log::Level level) {
    std::string out;
    for (const auto& e : log::since(mark))
        if (e.level == level) out += e.text + "\n";
    return out;
}

struct InputModeUi : ui_test::UiScene {
    InputSystem& input = InputSystem::of(engine);
    void frame(int count = 1) { engine.run_frames(count, ui_test::frame_time); }
};

struct ShownByMode : InputModeUi {
    GameObject* holder = nullptr;
    GameObject *controls = nullptr, *tap_prompt = nullptr, *click_prompt = nullptr, *pad_prompt = nullptr;
    ShowByInputMode* shows = nullptr;

    void SetUp() override {
        InputModeUi::SetUp();
        holder = &engine.create_object("Screen", canvas_object);
        controls = &engine.create_object("Controls", canvas_object);
        tap_prompt = &engine.create_object("Tap", holder);
        click_prompt = &engine.create_object("Click", holder);
        pad_prompt = &engine.create_object("Pad", holder);
        // The holder is switched off before the component is added, so nothing is applied until a
        // test activates it, with the lists and the platform already set.
        holder->set_active(false);
        shows = &holder->add_component<ShowByInputMode>();
        // The controls show for touch; the start prompt for keys and a mouse shows for a pad too.
        shows->touch = {controls, tap_prompt};
        shows->keyboard_mouse = {click_prompt};
        // The empty entry has to be passed over without stopping the list: click_prompt after it
        // must still show.
        shows->gamepad = {pad_prompt, nullptr, click_prompt};
    }
    // The order is controls, tap, click, pad. It reads each object's own switch and not its state
    // in the hierarchy, so the prompts' values do not depend on the holder.
    std::vector<bool> shown() const {
        return {controls->active_self(), tap_prompt->active_self(), click_prompt->active_self(),
                pad_prompt->active_self()};
    }
};

TEST_F(ShownByMode, EnablingAppliesThePlatformsModeAtOnce) {
    // Set before the activation, because that is when the mode is first applied.
    engine.services().set_runtime_platform(RuntimePlatform::desktop);
    holder->set_active(true);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false})) << "before any frame has run";
}

TEST_F(ShownByMode, EachModeShowsItsObjectsAndHidesTheRest) {
    holder->set_active(true);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false})) << "an engine starts as android: touch";

    input.key_down("w");
    frame();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));

    input.gamepad_stick(0, "leftStick", {1, 0});
    frame();
    // click_prompt is also in the keyboard list, whose mode has just ended. Being listed for the
    // new mode must win over being hidden with the old one.
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, true})) << "listed for the pad as well";

    input.touch_began(0, {100, 100});
    frame();
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false}));
}

TEST_F(ShownByMode, OnlyAChangeOfModeOverridesOtherCode) {
    holder->set_active(true);
    controls->set_active(false);  // a cut scene hides them, say
    input.touch_began(0, {100, 100});
    frame(3);
    EXPECT_FALSE(controls->active_self()) << "still touch: nothing to change";
    input.key_down("w");
    frame();
    // Touch 0 was never ended, so a second finger makes the new touch. Only the key between them
    // lets it count as a change of mode.
    input.touch_began(1, {100, 100});
    frame();
    EXPECT_TRUE(controls->active_self()) << "back to touch after a key";
}

TEST_F(ShownByMode, ItsOwnObjectOrAParentIsReportedAndLeftAlone) {
    // Both objects are listed for keys and mouse only, so the later change to touch would hide
    // them, and with them the component that does the switching.
    shows->keyboard_mouse.push_back(holder);
    shows->keyboard_mouse.push_back(canvas_object);
    auto mark = log::last_sequence();
    engine.services().set_runtime_platform(RuntimePlatform::desktop);
    holder->set_active(true);
    frame();
    input.touch_began(0, {100, 100});
    frame();
    EXPECT_TRUE(holder->active_self());
    EXPECT_TRUE(canvas_object->active_self());
    // The prompt lies under the holder and is still switched on: the refused entries do not stop
    // the rest from being applied.
    EXPECT_TRUE(tap_prompt->active_self());
    std::string errors = lines_since(mark, log::Level::error);
    EXPECT_THAT(errors, ::testing::HasSubstr("'Canvas/Screen' is its own object or a parent of it"));
    EXPECT_THAT(errors, ::testing::HasSubstr("'Canvas' is its own object or a parent of it"));
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << "reported once, not at every change:\n" << errors;
}

// Counts its clicks; refuses them while not interactable.
struct ClickCounter : Component, Clickable {
    int clicks = 0;
    bool interactable = true;
    bool can_click() const override { return interactable && game_object().active_in_hierarchy(); }
    // Counts without asking can_click(), so the caller has to ask first.
    // NoClickWhileTheButtonCannotBeClicked relies on this to show that the shortcut does.
    void click() override { ++clicks; }
};

struct Shortcut : InputModeUi {
    GameObject* button_object = nullptr;
    ClickCounter* button = nullptr;
    ButtonShortcut* shortcut = nullptr;
    void SetUp() override {
        InputModeUi::SetUp();
        button_object = &engine.create_object("Start", canvas_object);
        button = &button_object->add_component<ClickCounter>();
        shortcut = &button_object->add_component<ButtonShortcut>();
        // The tests press these under other spellings, "space" and "enter", and the pad's "a" as
        // "buttonSouth", so names are resolved to keys and not compared as text.
        shortcut->keys = {"Space", "Return"};
        shortcut->gamepad_buttons = {"a"};
    }
};

TEST_F(Shortcut, AKeyOrPadButtonGoingDownClicksOnce) {
    frame();
    input.key_down("space");
    frame(3);
    EXPECT_EQ(button->clicks, 1) << "held, not pressed again";
    input.key_down("enter");
    input.gamepad_button(2, "buttonSouth", true);
    frame();
    EXPECT_EQ(button->clicks, 2) << "two presses in one frame are one click";
    // Space, Enter and the first pad button are still down while these two are pressed, so the
    // count would also rise if any new press set off the held ones.
    input.key_down("d");
    input.gamepad_button(2, "buttonEast", true);
    frame();
    EXPECT_EQ(button->clicks, 2) << "other keys and buttons do nothing";
}

TEST_F(Shortcut, NoClickWhileTheButtonCannotBeClicked) {
    button->interactable = false;
    input.key_down("space");
    frame();
    EXPECT_EQ(button->clicks, 0);
}

TEST_F(Shortcut, UnknownNamesAreReportedAndLeftOut) {
    // The misspelt name comes first, so the click at the end shows that it does not stop the names
    // after it from being taken.
    shortcut->keys = {"Spcae", "Space"};
    shortcut->gamepad_buttons = {"buttonZ"};
    // The names are looked up when the component first runs, so the mark is taken before that
    // frame and not before the assignment.
    auto mark = log::last_sequence();
    frame();
    std::string errors = lines_since(mark, log::Level::error);
    EXPECT_THAT(errors, ::testing::HasSubstr("ButtonShortcut on 'Canvas/Start': unknown key 'Spcae'"));
    EXPECT_THAT(errors, ::testing::HasSubstr("unknown gamepad button 'buttonZ'"));
    input.key_down("space");
    frame();
    EXPECT_EQ(button->clicks, 1) << "the known key still works";
}

}  // namespace

// The unnamed namespace keeps ClickCounter local to this translation unit, so its registration has
// to stand in the same one, after the type.
AXESTORM_REGISTER_TYPE_NAMED(ClickCounter, "UiClickCounter") {}
