/*
 * Checks the touch controls (joystick, touch pad and hold button) by playing pointer gestures and
 * reading what they send through their bindings. A probe component stores the vectors and states
 * it receives, and bind() connects a control's binding field to one of its methods. Most
 * expectations count the reports as well as their values, so a control that repeats itself every
 * frame would fail.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/reflect.hpp"
#include "platform/ui/touch_controls.hpp"
#include "ui_fixture.hpp"

using namespace platform;
using namespace platform::ui;

namespace {

// Receives what the touch controls send.
class ControlProbe : public Component {
public:
    std::vector<Vec2> vectors;
    std::vector<bool> states;
    void TakeVector(Vec2 v) { vectors.push_back(v); }
    void TakeState(bool held) { states.push_back(held); }
};

}  // namespace

// Gives the probe the component and method names that bind() writes into its records; the bindings
// find their target by these strings.
AXESTORM_REGISTER_COMPONENT(ControlProbe) {
    type.method("TakeVector", &ControlProbe::TakeVector).method("TakeState", &ControlProbe::TakeState);
}

namespace {

struct TouchControls : ui_test::UiScene {
    ControlProbe* probe = nullptr;
    // Hides the base fixture's ui() method, so the tests here write ui-> where others write ui().
    UiSystem* ui = nullptr;

    void SetUp() override {
        UiScene::SetUp();
        probe = &engine.create_object("Probe").add_component<ControlProbe>();
        ui = &UiSystem::of(engine);
    }
    // Writes the binding as plain data through the control's reflected field, so one helper serves
    // different control types. The call goes in as a one-element array because the field holds a
    // list.
    template <class C> void bind(C& control, const char* field, const char* method) {
        Value::Record call{{"target", Link{&probe->game_object()}}, {"component", "ControlProbe"}, {"method", method}};
        control.type()->find_field(field)->set(&control, Value(Value::Array{call}));
    }
    // The centre of the reference screen, where the controls below sit.
    static Vec2 centre() { return {960, 540}; }
    void step() { engine.frame(ui_test::frame_time); }
};

TEST_F(TouchControls, JoystickReportsDeflectionFromThePressClampedToOneAndZeroOnRelease) {
    auto& stick = image("Stick", {0, 0}, {300, 300}).add_component<Joystick>();
    stick.radius = 100;
    bind(stick, "on_value_changed", "TakeVector");
    ui->pointer_down(3, centre());
    // Queued with the press, so one frame sees both and sends a single report: 50 units over a
    // radius of 100 is 0.5.
    ui->pointer_move(3, centre() + Vec2{50, 0});
    step();
    ui->pointer_move(3, centre() + Vec2{0, 400});  // far outside: full deflection up
    step();
    ui->pointer_up(3, centre() + Vec2{0, 400});
    step();
    ASSERT_EQ(probe->vectors.size(), 3u);
    EXPECT_FLOAT_EQ(probe->vectors[0].x, 0.5f);
    EXPECT_FLOAT_EQ(probe->vectors[1].y, 1.0f);
    EXPECT_EQ(probe->vectors[2], (Vec2{0, 0}));
}

TEST_F(TouchControls, TouchPadSendsMovementAndFallsBackToZeroWhenTheFingerRests) {
    auto& pad = image("Pad", {0, 0}, {600, 600}).add_component<TouchPad>();
    pad.sensitivity = 0.5f;
    bind(pad, "on_value_changed", "TakeVector");
    ui->pointer_down(1, centre());
    step();
    ui->pointer_move(1, centre() + Vec2{40, -20});
    step();
    step();  // the finger rests
    step();
    // Four frames give two reports: the press alone sends nothing, the move sends (40, -20) × 0.5,
    // and the first resting frame sends one zero that the second does not repeat.
    ASSERT_EQ(probe->vectors.size(), 2u);
    EXPECT_EQ(probe->vectors[0], (Vec2{20, -10}));
    EXPECT_EQ(probe->vectors[1], (Vec2{0, 0}));
}

TEST_F(TouchControls, HoldButtonReportsPressAndReleaseOnceEach) {
    auto& hold = image("Sprint", {0, 0}, {200, 200}).add_component<HoldButton>();
    bind(hold, "on_state_changed", "TakeState");
    ui->pointer_down(2, centre());
    step();
    EXPECT_TRUE(hold.held());
    ui->pointer_up(2, centre());
    step();
    // Switched off after the release, so the next press must add nothing to the two states already
    // recorded.
    hold.interactable = false;
    ui->pointer_down(2, centre());
    step();
    EXPECT_THAT(probe->states, ::testing::ElementsAre(true, false));
}

TEST_F(TouchControls, DisablingAHeldControlLetsGo) {
    auto& hold = image("Jump", {0, 0}, {200, 200}).add_component<HoldButton>();
    bind(hold, "on_state_changed", "TakeState");
    ui->pointer_down(2, centre());
    step();
    hold.game_object().set_active(false);
    // No frame runs after set_active, so the release has to be reported during that call.
    EXPECT_THAT(probe->states, ::testing::ElementsAre(true, false));
}

}  // namespace
