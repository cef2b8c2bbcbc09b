// The tracked-vehicle drive: driving axes to track rates, the layers and the wheel hand-over at
// its start, and the sideways grip aid on a hull in a real physics world.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/math/helpers.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/transform.hpp"

#include "tracked_vehicle_support.hpp"

using namespace platform;
using platform::kits::TrackedVehicleDrive;
using vehicle_test::ScriptedAxes;
using vehicle_test::VehicleProbe;

namespace {

// The rates are left = -forward - turn and right = forward - turn, each held within -1 and 1. The
// axes are clamped before they are mixed: (-2, -5) counts as (-1, -1) and gives right = -1 + 1 =
// 0, where the raw values would give 3, clamped to 1. An axis that is not finite counts as 0, so
// infinity is not taken for full turn.
TEST(TrackedVehicleRates, AxesBecomeMirroredTrackRatesWithinOneAndMinusOne) {
    const struct {
        float forward, turn, left, right;
    } cases[] = {
        {0, 0, 0, 0},       {1, 0, -1, 1},       {-1, 0, 1, -1},  // straight on and back
        {0, 1, -1, -1},     {0, -1, 1, 1},                        // turning in place
        {1, 1, -1, 0},      {0.5f, 0.25f, -0.75f, 0.25f},         // a curve
        {3, 0, -1, 1},      {-2, -5, 1, 0},                       // clamped
        {NAN, INFINITY, 0, 0},                                    // broken input drives nothing
    };
    for (const auto& c : cases) {
        // Starting at 9, outside the range of any rate, shows that both outputs are written in
        // every case, including the ones that expect 0.
        float left = 9, right = 9;
        TrackedVehicleDrive::rates_for(c.forward, c.turn, left, right);
        EXPECT_FLOAT_EQ(left, c.left) << c.forward << ", " << c.turn;
        EXPECT_FLOAT_EQ(right, c.right) << c.forward << ", " << c.turn;
    }
}

// The axes are declared before the engine and so outlive it. The drive is added before the
// rigidbody, and the wheels are listed later still, so the drive can only pick them up once the
// engine runs.
struct Tank : ::testing::Test {
    static constexpr double step = 0.02;
    ScriptedAxes axes;
    Engine engine;
    GameObject& ground = engine.create_object("Ground");
    GameObject& hull = engine.create_object("Tank");
    GameObject& wheel_left = engine.create_object("WheelL", &hull);
    GameObject& wheel_right = engine.create_object("WheelR", &hull);
    TrackedVehicleDrive& drive = hull.add_component<TrackedVehicleDrive>();
    physics::Rigidbody& body = hull.add_component<physics::Rigidbody>();

    Tank() {
        ground.transform().set_position({0, -0.5f, 0});
        ground.add_component<physics::BoxCollider>().set_size({200, 1, 200});
        // The hull is 1 high and centred at 0.6, so it starts 0.1 above the ground, whose top is
        // at y = 0, and has to drop before it stands.
        hull.transform().set_position({0, 0.6f, 0});
        hull.add_component<physics::BoxCollider>().set_size({2.4f, 1, 4});
        body.set_mass(100);
        drive.drive_wheels = {Ref<GameObject>(&wheel_left), Ref<GameObject>(&wheel_right)};
        wheel_left.add_component<VehicleProbe>();
        wheel_right.add_component<VehicleProbe>();
    }
    // Rounding to the nearest whole step keeps a quotient that comes out just below a whole number
    // from losing a step.
    void run(double seconds) { engine.run_frames(int(std::lround(seconds / step)), step); }
    float heading() const { return hull.transform().euler_angles().y; }
};

TEST_F(Tank, AtItsStartTheHullAndDriveWheelsTakeTheirLayersAndTheWheelsGetTheDrive) {
    run(step);
    EXPECT_EQ(hull.layer(), 11);
    EXPECT_EQ(wheel_left.layer(), 9);
    EXPECT_EQ(wheel_right.layer(), 9);
    for (GameObject* wheel : {&wheel_left, &wheel_right}) {
        auto* probe = wheel->get_component<VehicleProbe>();
        // A single entry means that each wheel was handed the drive once and received no other
        // message in the first step.
        ASSERT_EQ(probe->got.size(), 1u) << wheel->name();
        EXPECT_EQ(probe->drive, &drive) << wheel->name();
    }
}

// The wheels move the tank (their tests drive a whole one); the drive only works out the rates.
TEST_F(Tank, TheDriveItselfNeverPushesTheHullAlong) {
    axes.values["Vertical"] = 1;
    axes.values["Horizontal"] = 0.5f;
    run(1);
    // Forward 1 and turn 0.5 give right = 1 - 0.5, so the axes did reach the drive and the hull's
    // standing still is not for want of input.
    EXPECT_FLOAT_EQ(drive.right_rate, 0.5f);
    const Vec3 p = hull.transform().position();
    // Height is left out, since the hull still drops onto the ground during the run.
    EXPECT_LT(std::hypot(p.x, p.z), 0.01f);
    EXPECT_NEAR(delta_angle(0, heading()), 0, 0.1f);
}

TEST_F(Tank, OnTheGroundTheGripAidTakesAwayItsShareOfSidewaysSlidingOnly) {
    // The grip aid works only on the ground, so the hull must have landed before it is given its
    // sideways speed.
    run(0.5);  // settle
    drive.side_grip = 0.5f;
    // The hull faces along z, so x is the sliding part and z the part along its length. One step
    // at a grip of 0.5 should take 4 down to 2 and leave 3 as it is.
    body.set_velocity({4, 0, 3});
    run(step);
    EXPECT_TRUE(drive.grounded());
    EXPECT_NEAR(body.velocity().x, 2, 0.3f) << "half the sideways sliding goes each step";
    EXPECT_NEAR(body.velocity().z, 3, 0.3f) << "along its length the hull is left alone";
}

TEST_F(Tank, OffTheGroundTheGripAidLetsItSlide) {
    hull.transform().set_position({0, 30, 0});
    // Without gravity the hull stays 30 up for the whole second, so any loss of sideways speed
    // could only come from the grip aid.
    body.set_use_gravity(false);
    body.set_velocity({2, 0, 0});
    axes.values["Vertical"] = 1;
    run(1);
    EXPECT_FALSE(drive.grounded());
    EXPECT_NEAR(body.velocity().x, 2, 0.01f);
}

TEST_F(Tank, AVehicleThatIsNotSelectedIgnoresTheAxes) {
    axes.values["Vertical"] = 1;
    // The vehicle's own ID is 2 while the selected one is 1, so the drive must hold its rates at 0
    // in spite of the held axis. They follow the axis again once the selected ID becomes 2.
    drive.get_id(2);
    drive.get_current_id(1);
    run(1);
    EXPECT_FLOAT_EQ(drive.right_rate, 0);
    EXPECT_LT(std::abs(hull.transform().position().z), 0.05f);
    drive.get_current_id(2);
    run(0.1);
    EXPECT_FLOAT_EQ(drive.right_rate, 1);
}

TEST(TrackedVehicleFaults, AHullWithoutARigidbodyIsReportedAndNothingBreaks) {
    ScriptedAxes axes;
    axes.values["Vertical"] = 1;
    Engine engine;
    GameObject& hull = engine.create_object("Bare");
    auto& drive = hull.add_component<TrackedVehicleDrive>();
    // Resizing leaves an empty reference at index 0, the number the warning names. The drive must
    // step over it and carry on.
    drive.drive_wheels.resize(1);  // an unset wheel
    engine.run_frames(5, 0.02);
    EXPECT_TRUE(vehicle_test::logged(log::Level::error,
                                     "TrackedVehicleDrive on 'Bare' has no Rigidbody; the tracks cannot move it"));
    EXPECT_TRUE(vehicle_test::logged(log::Level::warning, "TrackedVehicleDrive on 'Bare': drive wheel 0 is not set"));
    EXPECT_FLOAT_EQ(drive.right_rate, 1) << "the rates still follow the axes for its wheels";
}

}  // namespace
