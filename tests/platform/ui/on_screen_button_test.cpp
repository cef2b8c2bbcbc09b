/*
 * Presses an on-screen button with simulated pointer events and checks what the input system then
 * reports for the key named in the button's control path. SetUp builds the scene, and the tests
 * queue events through the UI and step frames, since a queued event has no effect until a frame
 * runs. The cases cover a normal hold, deactivation while held, a button that is not interactable
 * and a path it cannot drive.
 */
#include <gtest/gtest.h>

#include "platform/input/input_system.hpp"
#include "platform/services/log.hpp"
#include "platform/ui/on_screen_button.hpp"
#include "ui_fixture.hpp"

using namespace platform;
using namespace platform::ui;

namespace {

struct OnScreenButtonTest : ui_test::UiScene {
    OnScreenButton* button = nullptr;

    void SetUp() override {
        UiScene::SetUp();
        button = &image("Run", {0, 0}, {200, 200}).add_component<OnScreenButton>();
        button->control_path = "<Keyboard>/leftShift";
        engine.frame(ui_test::frame_time);
    }
    input::InputSystem& input() { return input::InputSystem::of(engine); }
    // The control's value goes through the input queue like a device's, so the frame after the
    // press is the one that sees it.
    void press() {
        // Pointer id 3 must match the one in release(), or the two calls would not form one
        // gesture.
        ui().pointer_down(3, at(0, 0));
        engine.frame(ui_test::frame_time);
        engine.frame(ui_test::frame_time);
    }
    void release() {
        ui().pointer_up(3, at(0, 0));
        engine.frame(ui_test::frame_time);
        engine.frame(ui_test::frame_time);
    }
};

TEST_F(OnScreenButtonTest, HoldsItsControlDownWhilePressed) {
    press();
    EXPECT_TRUE(button->held());
    EXPECT_TRUE(input().get_key("leftShift"));
    engine.frame(ui_test::frame_time);
    EXPECT_TRUE(input().get_key("leftShift")) << "held, not tapped";
    release();
    EXPECT_FALSE(button->held());
    EXPECT_FALSE(input().get_key("leftShift"));
}

TEST_F(OnScreenButtonTest, GoingAwayWhileHeldLetsTheControlGo) {
    press();
    ASSERT_TRUE(input().get_key("leftShift"));
    // No pointer_up follows, so the key can come up only because the button went inactive.
    button->game_object().set_active(false);
    engine.frame(ui_test::frame_time);
    EXPECT_FALSE(input().get_key("leftShift"));
}

TEST_F(OnScreenButtonTest, NotInteractableItSendsNothing) {
    button->interactable = false;
    press();
    EXPECT_FALSE(input().get_key("leftShift"));
}

TEST_F(OnScreenButtonTest, AControlItCannotStandInForIsLoggedWithTheObjectAndNeverHeld) {
    button->control_path = "<Touchscreen>/press";
    const auto before = log::last_sequence();
    press();
    EXPECT_FALSE(button->held());
    bool named = false;
    // Name and path must occur in the same log line; two lines holding one each would not count.
    for (const auto& line : log::since(before))
        named = named || (line.text.find("'Run'") != std::string::npos &&
                          line.text.find("<Touchscreen>/press") != std::string::npos);
    EXPECT_TRUE(named);
    release();  // letting go of a button that never held anything is quiet
}

}  // namespace
