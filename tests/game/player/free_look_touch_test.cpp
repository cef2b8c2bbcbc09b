// The touch character's on-screen controls: the movement stick's scaled, unclamped output and
// its clamped handle, the swipe area's unit direction that rests at 0 when the finger stops, and
// the look axes the camera rig reads from it.
#include "free_look_stage.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/ui_system.hpp"

namespace {

using namespace platform;
using free_look_test::FreeLookStage;

constexpr float tolerance = 1e-4f;

struct FreeLookJoystickTest : FreeLookStage {
    FreeLookJoystickTest() { frame(); }
};

TEST_F(FreeLookJoystickTest, StartsWithTheHandleHiddenAndCentred) {
    EXPECT_FALSE(handle.active_self());
    EXPECT_EQ(handle_rect.anchored_position, (Vec2{0, 0}));
    EXPECT_EQ(joystick.PlayerJoystickOutputVector(), (Vec2{0, 0}));
}

// The stick is 200 × 200 around the screen's middle (960, 540).
struct StickCase {
    Vec2 touch;   // screen point
    Vec2 output;  // offset ÷ size × 5.5, never clamped
    Vec2 handle;  // output limited to length 1, times the 50-unit range
};

class FreeLookJoystickEdgeTest : public FreeLookJoystickTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(FreeLookJoystickEdgeTest, OutputScalesWithTheTouchWhileTheHandleStaysInItsRange) {
    const StickCase c = GetParam();
    press_stick(c.touch);
    EXPECT_TRUE(handle.active_self());
    EXPECT_NEAR(joystick.PlayerJoystickOutputVector().x, c.output.x, tolerance);
    EXPECT_NEAR(joystick.PlayerJoystickOutputVector().y, c.output.y, tolerance);
    EXPECT_NEAR(handle_rect.anchored_position.x, c.handle.x, tolerance);
    EXPECT_NEAR(handle_rect.anchored_position.y, c.handle.y, tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Touches, FreeLookJoystickEdgeTest,
    ::testing::Values(StickCase{{1060, 540}, {2.75f, 0}, {50, 0}},             // right edge
                      StickCase{{960, 440}, {0, -2.75f}, {0, -50}},            // bottom edge
                      StickCase{{1160, 540}, {5.5f, 0}, {50, 0}},              // beyond the container
                      StickCase{{970, 540}, {0.275f, 0}, {13.75f, 0}},         // inside the unit circle
                      StickCase{{1060, 640}, {2.75f, 2.75f}, {35.3553f, 35.3553f}}));  // corner

TEST_F(FreeLookJoystickTest, ReleasingZeroesTheOutputAndHidesAndCentresTheHandle) {
    press_stick({1000, 560});
    drag_stick({1060, 540});
    EXPECT_NEAR(joystick.PlayerJoystickOutputVector().x, 2.75f, tolerance);
    release_stick();
    EXPECT_EQ(joystick.PlayerJoystickOutputVector(), (Vec2{0, 0}));
    EXPECT_FALSE(handle.active_self());
    EXPECT_EQ(handle_rect.anchored_position, (Vec2{0, 0}));
}

TEST_F(FreeLookJoystickTest, WorksWithoutAHandleRectangleAndTheRangeFromTheScene) {
    joystick._joystickHandleRectTransform = nullptr;
    press_stick({1060, 540});
    EXPECT_NEAR(joystick.PlayerJoystickOutputVector().x, 2.75f, tolerance);
    release_stick();

    joystick._joystickHandleRectTransform = &handle_rect;
    joystick._joystickMovementRange = 80;
    press_stick({1060, 540});
    EXPECT_NEAR(handle_rect.anchored_position.x, 80.0f, tolerance);
}

TEST_F(FreeLookJoystickTest, ACollapsedContainerGivesNoDeflectionRatherThanInfinity) {
    container.size_delta = {0, 0};
    press_stick({1060, 600});
    EXPECT_EQ(joystick.PlayerJoystickOutputVector(), (Vec2{0, 0}));
}

// Pressed through the UI on a canvas, in a window half the reference size: the offset is taken in
// the canvas's units, so the edge still reads 2.75.
TEST(FreeLookJoystickOnACanvas, APressOnTheStickInAScaledWindowReadsTheSameDeflection) {
    ui::Screen::set_size({960, 540});
    Engine engine;
    GameObject& canvas = engine.create_object("Canvas");
    canvas.add_component<ui::Canvas>();
    GameObject& stick = engine.create_object("MoveJoystick", &canvas);
    auto& container = stick.add_component<ui::RectTransform>();
    container.size_delta = {200, 200};
    stick.add_component<ui::Image>();
    GameObject& knob = engine.create_object("Handle", &stick);
    auto& joystick = stick.add_component<UIVirtualJoystick>();
    joystick._joystickContainerRectTransform = &container;
    joystick._joystickHandleObject = &knob;
    engine.frame(free_look_test::step);

    auto& ui = ui::UiSystem::of(engine);
    ui.pointer_down(2, {480, 540 / 2.0f});
    engine.frame(free_look_test::step);
    EXPECT_TRUE(knob.active_self());
    ui.pointer_move(2, {530, 540 / 2.0f});
    engine.frame(free_look_test::step);
    EXPECT_NEAR(joystick.PlayerJoystickOutputVector().x, 2.75f, tolerance);
    EXPECT_NEAR(joystick.PlayerJoystickOutputVector().y, 0.0f, tolerance);
    ui.pointer_up(2, {530, 540 / 2.0f});
    engine.frame(free_look_test::step);
    EXPECT_EQ(joystick.PlayerJoystickOutputVector(), (Vec2{0, 0}));
    EXPECT_FALSE(knob.active_self());
    ui::Screen::reset();
}

// ---- the swipe area -------------------------------------------------------------------------

struct FreeLookSwipeTest : FreeLookStage {
    MobileLookInputFeeder& feeder = swipe.add_component<MobileLookInputFeeder>();
    int finger = 3;
    Vec2 at{1500, 500};

    FreeLookSwipeTest() {
        feeder._touchInput = &panel;
        frame();
    }
    ui::PointerEvent moved_by(Vec2 delta) {
        ui::PointerEvent e;
        e.pointer_id = finger;
        e.position = at;
        e.delta = delta;
        return e;
    }
    // The finger goes down on the panel: the physics step sees the touch before the press.
    void press(Vec2 delta) {
        input().touch_began(finger, at);
        frame();
        panel.on_pointer_down(moved_by(delta));
    }
    void swipe_by(Vec2 delta) {
        at = at + delta;
        input().touch_moved(finger, at);
        frame();
        panel.on_drag(moved_by(delta));
    }
};

TEST_F(FreeLookSwipeTest, ASwipeOfAnySpeedGivesItsUnitDirectionAndTheLookAxisAThird) {
    press({0, 0});
    EXPECT_TRUE(panel.is_touching());
    EXPECT_EQ(panel.touch_id(), finger);
    for (float speed : {2.0f, 40.0f, 400.0f}) {
        swipe_by({speed, 0});
        EXPECT_NEAR(panel.PlayerJoystickOutputVector().x, 1.0f, tolerance) << speed;
        EXPECT_NEAR(kits::AxisProvider::get_axis("Mouse X"), 1.0f / 3.0f, tolerance) << speed;
        EXPECT_NEAR(kits::AxisProvider::get_axis("Mouse Y"), 0.0f, tolerance) << speed;
    }
    swipe_by({0, -10});
    EXPECT_NEAR(kits::AxisProvider::get_axis("Mouse Y"), -1.0f / 3.0f, tolerance);
}

TEST_F(FreeLookSwipeTest, TheLookRestsAtZeroOnceTheFingerStopsWithoutLifting) {
    press({0, 0});
    swipe_by({30, 40});
    EXPECT_NEAR(panel.PlayerJoystickOutputVector().x, 0.6f, tolerance);
    EXPECT_NEAR(panel.PlayerJoystickOutputVector().y, 0.8f, tolerance);
    frame();  // the finger stays where it is
    EXPECT_EQ(panel.PlayerJoystickOutputVector(), (Vec2{0, 0}));
    EXPECT_TRUE(panel.is_touching());
    EXPECT_FLOAT_EQ(kits::AxisProvider::get_axis("Mouse X"), 0.0f);
}

TEST_F(FreeLookSwipeTest, AnotherFingerRestingElsewhereDoesNotStopTheSwipe) {
    press({0, 0});
    input().touch_began(7, {200, 200});  // a thumb on the movement stick
    frame();
    swipe_by({10, 0});
    // The thumb rests while the swiping finger goes on moving.
    input().touch_moved(finger, at + Vec2{5, 0});
    frame();
    EXPECT_NEAR(panel.PlayerJoystickOutputVector().x, 1.0f, tolerance);
}

TEST_F(FreeLookSwipeTest, LiftingTheFingerOrATinyMoveGivesZero) {
    press({0, 0});
    swipe_by({10, 0});
    panel.on_drag(moved_by({0.000001f, 0}));
    EXPECT_EQ(panel.PlayerJoystickOutputVector(), (Vec2{0, 0}));
    swipe_by({10, 0});
    panel.on_pointer_up(moved_by({0, 0}));
    EXPECT_FALSE(panel.is_touching());
    EXPECT_EQ(panel.PlayerJoystickOutputVector(), (Vec2{0, 0}));
}

// With a mouse there is no touch for the physics step to look at: a held-still button would
// otherwise keep the last drag's direction and the camera would turn on by itself.
TEST_F(FreeLookSwipeTest, AMouseHeldStillOnThePanelRestsTheLookAtZero) {
    finger = -1;
    panel.on_pointer_down(moved_by({0, 0}));
    panel.on_drag(moved_by({12, 0}));
    frame();  // the step after the drag keeps its direction
    EXPECT_NEAR(panel.PlayerJoystickOutputVector().x, 1.0f, tolerance);
    panel.on_drag(moved_by({0, 5}));
    frame();
    EXPECT_NEAR(panel.PlayerJoystickOutputVector().y, 1.0f, tolerance);
    frame();  // the button is still held, the mouse no longer moves
    EXPECT_EQ(panel.PlayerJoystickOutputVector(), (Vec2{0, 0}));
    EXPECT_TRUE(panel.is_touching());
    EXPECT_FLOAT_EQ(kits::AxisProvider::get_axis("Mouse Y"), 0.0f);
    panel.on_drag(moved_by({-3, 0}));  // moving again turns the camera again
    frame();
    EXPECT_NEAR(panel.PlayerJoystickOutputVector().x, -1.0f, tolerance);
}

// Dragged through the UI, as a window does: a slow frame runs two physics steps after one drag,
// and the second is no reason to stop turning.
TEST(FreeLookSwipeWithAMouse, ADragIsKeptForEveryPhysicsStepOfItsFrame) {
    Engine engine;
    GameObject& canvas = engine.create_object("Canvas");
    canvas.add_component<ui::Canvas>();
    GameObject& area = engine.create_object("SwipeArea", &canvas);
    auto& rect = area.add_component<ui::RectTransform>();
    rect.anchor_min = {0, 0};
    rect.anchor_max = {1, 1};
    area.add_component<ui::Image>();
    auto& panel = area.add_component<UITouchPanel>();
    engine.frame(free_look_test::step);

    auto& ui = ui::UiSystem::of(engine);
    ui.pointer_down(-1, {1500, 500});
    engine.frame(free_look_test::step);
    ui.pointer_move(-1, {1512, 500});
    engine.frame(2 * free_look_test::step + 0.001);
    EXPECT_NEAR(panel.PlayerJoystickOutputVector().x, 1.0f, tolerance);
    engine.frame(free_look_test::step);
    EXPECT_EQ(panel.PlayerJoystickOutputVector(), (Vec2{0, 0}));
    ui.pointer_up(-1, {1512, 500});
    engine.frame(free_look_test::step);
}

TEST_F(FreeLookSwipeTest, SensitivitiesFromTheSceneDivideTheirAxis) {
    feeder._touchSpeedSensitivityX = 2;
    feeder._touchSpeedSensitivityY = 4;
    panel.OutputVectorValue({0.6f, 0.8f});
    EXPECT_NEAR(kits::AxisProvider::get_axis("Mouse X"), 0.3f, tolerance);
    EXPECT_NEAR(kits::AxisProvider::get_axis("Mouse Y"), 0.2f, tolerance);
    EXPECT_NEAR(feeder.look_input().y, 0.8f, tolerance);
}

TEST_F(FreeLookSwipeTest, OtherAxesComeFromTheEngineAndTheEngineTakesOverWhenTheFeederGoes) {
    kits::AxisProvider::set_engine_axes([](std::string_view axis) { return axis == "Horizontal" ? 0.25f : 0.5f; });
    panel.OutputVectorValue({1, 0});
    EXPECT_FLOAT_EQ(feeder.GetInputAxis("Horizontal"), 0.25f);
    EXPECT_FLOAT_EQ(kits::AxisProvider::get_axis("Horizontal"), 0.25f);
    EXPECT_NEAR(kits::AxisProvider::get_axis("Mouse X"), 1.0f / 3.0f, tolerance);

    engine.destroy(feeder);
    frame();
    EXPECT_FLOAT_EQ(kits::AxisProvider::get_axis("Mouse X"), 0.5f);
}

}  // namespace
