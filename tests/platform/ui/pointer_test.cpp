/*
 * Checks how pointer input travels from the screen to UI components: hit testing picks a graphic,
 * the press goes to a handler on it or above it, and later events of that pointer follow the same
 * handler. Events are queued by the pointer calls and delivered by the next engine frame, so the
 * tests queue a gesture, step a frame and then read what a probe recorded. Further cases cover
 * clicks, mouse presses shared with the input system, and a handler that throws.
 */
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/input/input_system.hpp"
#include "platform/services/log.hpp"
#include "platform/ui/button.hpp"
#include "ui_fixture.hpp"

using namespace platform;
using namespace platform::ui;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using ui_test::frame_time;
using ui_test::PointerProbe;

struct Pointers : ui_test::UiScene {
    // Reduces the recorded events to their names, so a test can compare the order of a whole
    // gesture in one expectation.
    std::vector<std::string> kinds(const PointerProbe& p) {
        std::vector<std::string> out;
        for (const auto& s : p.seen) out.push_back(s.what);
        return out;
    }
    // Turns a miss, which hit_test reports as null, into "none" so that hits and misses compare
    // alike.
    std::string hit_name(Vec2 p) {
        Graphic* g = ui().hit_test(p);
        return g ? g->game_object().name() : "none";
    }
};

TEST_F(Pointers, HitTestFindsTheTopmostRaycastTargetInDrawOrder) {
    GameObject& back = image("Back", {0, 0}, {400, 400});
    image("Front", {100, 0}, {200, 200});            // later sibling: drawn over Back
    image("Child", {-100, 0}, {100, 100}, &back);     // child: drawn over its parent
    GameObject& glass = image("Glass", {0, 150}, {400, 100});
    glass.get_component<Image>()->raycast_target = false;

    // Front is centred at x 100 and 200 wide, so it covers x 0 to 200; x 150 also lies inside
    // Back, which ends at 200, and draw order decides.
    EXPECT_EQ(hit_name(at(150, 0)), "Front");
    EXPECT_EQ(hit_name(at(-100, 0)), "Child");
    EXPECT_EQ(hit_name(at(-150, 150)), "Back");  // under the glass
    EXPECT_EQ(hit_name(at(500, 0)), "none");

    // Switching off the component, deactivating the object and disabling the canvas are three
    // separate ways out of hit testing, and each is checked to uncover what lies below.
    ui().hit_test(at(150, 0))->set_enabled(false);
    EXPECT_EQ(hit_name(at(150, 0)), "Back");
    back.transform().find("Child")->game_object().set_active(false);
    EXPECT_EQ(hit_name(at(-100, 0)), "Back");
    canvas->set_enabled(false);
    EXPECT_EQ(hit_name(at(-150, 0)), "none");
}

TEST_F(Pointers, HigherSortOrderCanvasesAreOnTop) {
    GameObject& overlay_object = engine.create_object("Overlay");
    overlay_object.add_component<Canvas>().sort_order = 1;
    image("Popup", {0, 0}, {100, 100}, &overlay_object);
    image("Hud", {0, 0}, {100, 100});  // built later, but on the lower canvas
    EXPECT_EQ(hit_name(at(0, 0)), "Popup");
    // The draw order runs from bottom to top across canvases, so the last entry is the topmost
    // graphic.
    EXPECT_EQ(ui().graphics_in_draw_order().back()->game_object().name(), "Popup");
}

TEST_F(Pointers, PressDragAndReleaseReachTheHandlerAboveThePressedGraphic) {
    GameObject& pad = image("Pad", {0, 0}, {400, 400});
    auto& probe = pad.add_component<PointerProbe>();
    image("Knob", {0, 0}, {50, 50}, &pad);  // pressed graphic with no handler of its own

    ui().pointer_down(7, at(0, 0));
    engine.frame(frame_time);
    EXPECT_TRUE(ui().is_pressed(7));
    ui().pointer_move(7, at(30, 40));
    ui().pointer_move(7, at(30, 40));  // no movement: no drag
    ui().pointer_move(7, at(1000, 0));  // off the pad: still followed
    ui().pointer_move(8, at(5, 5));     // another pointer that never pressed
    ui().pointer_up(7, at(1000, 10));
    engine.frame(frame_time);

    // Five calls after the press leave three more entries: the repeated position and the stray
    // pointer 8 add nothing.
    ASSERT_THAT(kinds(probe), ElementsAre("down", "drag", "drag", "up"));
    const PointerEvent& first_drag = probe.seen[1].event;
    EXPECT_EQ(first_drag.pointer_id, 7);
    EXPECT_EQ(first_drag.position, at(30, 40));
    EXPECT_EQ(first_drag.delta, (Vec2{30, 40}));
    EXPECT_EQ(first_drag.press_position, at(0, 0));
    // Deltas count from the pointer's previous position, not from the press: (1000, 0) minus (30,
    // 40) is (970, -40), and the release at (1000, 10) adds (0, 10).
    EXPECT_EQ(probe.seen[2].event.delta, (Vec2{970, -40}));
    EXPECT_EQ(probe.seen[3].event.delta, (Vec2{0, 10}));
    EXPECT_FALSE(ui().is_pressed(7));
}

TEST_F(Pointers, EventsWaitForTheNextInputPhase) {
    auto& probe = image("Pad", {0, 0}, {400, 400}).add_component<PointerProbe>();
    ui().pointer_down(0, at(0, 0));
    EXPECT_THAT(probe.seen, IsEmpty());
    engine.frame(frame_time);
    EXPECT_THAT(kinds(probe), ElementsAre("down"));
}

TEST_F(Pointers, EachPointerFollowsItsOwnHandler) {
    auto& left = image("Left", {-400, 0}, {300, 300}).add_component<PointerProbe>();
    auto& right = image("Right", {400, 0}, {300, 300}).add_component<PointerProbe>();
    // The two gestures are interleaved within a single frame, so a mix-up of pointer ids would
    // show as events in the wrong probe.
    ui().pointer_down(1, at(-400, 0));
    ui().pointer_down(2, at(400, 0));
    ui().pointer_move(2, at(300, 0));
    ui().pointer_move(1, at(-350, 0));
    ui().pointer_up(1, at(-350, 0));
    engine.frame(frame_time);
    EXPECT_THAT(kinds(left), ElementsAre("down", "drag", "up"));
    EXPECT_THAT(kinds(right), ElementsAre("down", "drag"));
    EXPECT_EQ(right.seen[1].event.delta, (Vec2{-100, 0}));
}

TEST_F(Pointers, AClickNeedsTheReleaseOverTheSameButton) {
    GameObject& listener = engine.create_object("Listener");
    auto& probe = listener.add_component<ui_test::Probe>();
    GameObject& button_object = image("Button", {0, 0}, {200, 80});
    auto& button = button_object.add_component<Button>();
    MethodBinding ping;
    ping.target = &listener;
    ping.component = "UiProbe";
    ping.method = "Ping";
    button.on_click = {ping};
    Text& label = rect("Label", {0, 0}, {200, 80}, &button_object).game_object().add_component<Text>();
    label.raycast_target = true;  // a label over the button passes the press up to it

    tap(at(10, 10));
    EXPECT_THAT(probe.calls, ElementsAre("Ping"));

    // The press lands on the button but the release is outside its 200 × 80 rectangle, so the call
    // list must still hold just the one Ping from the tap above.
    ui().pointer_down(0, at(10, 10));
    ui().pointer_up(0, at(500, 500));  // slid off before release
    engine.frame(frame_time);
    EXPECT_THAT(probe.calls, ElementsAre("Ping"));

    // Created after the button under the same canvas, so it is drawn over it and hit first.
    image("Cover", {0, 0}, {1000, 1000});  // a panel over the button takes the press
    tap(at(10, 10));
    EXPECT_THAT(probe.calls, ElementsAre("Ping"));
}

TEST_F(Pointers, AMousePressOnTheUiNeverReachesTheMouseButtons) {
    using platform::input::MouseButton;
    auto& input = platform::input::InputSystem::of(engine);
    ui();  // the UI is there to claim its presses
    GameObject& panel = image("Panel", {0, 0}, {400, 400});
    // Plays a press and a release in separate frames and returns whether the game saw the press.
    // The button state is read between the two frames, before the release is sent.
    auto mouse_press = [&](Vec2 where, MouseButton button) {
        input.mouse_moved(where);
        input.mouse_button(button, true);
        engine.frame(frame_time);
        const bool reached = input.get_mouse_button_down(button);
        input.mouse_button(button, false);
        engine.frame(frame_time);
        return reached;
    };
    EXPECT_FALSE(mouse_press(at(0, 0), MouseButton::left));
    EXPECT_FALSE(mouse_press(at(100, 100), MouseButton::right));
    // The panel ends 200 units right of the centre, so a press at 500 misses it and belongs to the
    // game.
    EXPECT_TRUE(mouse_press(at(500, 0), MouseButton::left));

    // A press the UI took keeps its release, even when the panel goes meanwhile.
    input.mouse_moved(at(0, 0));
    input.mouse_button(MouseButton::left, true);
    engine.frame(frame_time);
    // Deactivated between press and release, so a hit test at release time would find nothing; the
    // release has to be withheld because of who took the press.
    panel.set_active(false);
    input.mouse_button(MouseButton::left, false);
    engine.frame(frame_time);
    EXPECT_FALSE(input.get_mouse_button_up(MouseButton::left));
    panel.set_active(true);

    // A locked pointer points at nothing: its presses are the game's until it moves free again.
    input.mouse_moved(at(0, 0));
    engine.frame(frame_time);
    input.set_cursor_locked(true);
    // While locked, the mouse reports relative motion and no position. The cursor last stood over
    // the panel, yet the press must still reach the game.
    input.mouse_moved_by({5, 5});
    input.mouse_button(MouseButton::left, true);
    engine.frame(frame_time);
    EXPECT_TRUE(input.get_mouse_button_down(MouseButton::left));
    input.mouse_button(MouseButton::left, false);
    // No frame runs between this release and the press inside mouse_press, so one frame handles
    // both.
    input.set_cursor_locked(false);
    EXPECT_FALSE(mouse_press(at(0, 0), MouseButton::left));
}

// Throws from every pointer hook.
class Faulty : public Component, public PointerHandler {
public:
    void on_pointer_down(const PointerEvent&) override { throw std::runtime_error("faulty press"); }
};

TEST_F(Pointers, AFaultInAHandlerIsLoggedAndInputGoesOn) {
    image("Bad", {-400, 0}, {300, 300}).add_component<Faulty>();
    auto& good = image("Good", {400, 0}, {300, 300}).add_component<PointerProbe>();
    const auto mark = log::last_sequence();
    // The throwing press is queued first; the second one arriving shows that the exception did not
    // stop the remaining events of that frame.
    ui().pointer_down(0, at(-400, 0));
    ui().pointer_down(1, at(400, 0));
    engine.frame(frame_time);
    EXPECT_THAT(kinds(good), ElementsAre("down"));
    bool logged = false;
    for (const auto& e : log::since(mark)) logged |= e.text.find("faulty press") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
