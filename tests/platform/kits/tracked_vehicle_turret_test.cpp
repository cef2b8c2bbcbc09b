// The turret follows the aim: heading at its turn speed the short way round, the gun's elevation
// within its limits, and nothing while another vehicle is selected.
#include <gtest/gtest.h>

#include "platform/kits/tracked_vehicle_turret.hpp"
#include "platform/math/helpers.hpp"
#include "platform/math/quaternion.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/transform.hpp"

#include "tracked_vehicle_support.hpp"

using namespace platform;
using platform::kits::TrackedVehicleTurret;

namespace {

// At the 40 degrees per second checked below, one frame of 0.1 s turns the turret 4 degrees.
constexpr double frame_time = 0.1;

// The gun hangs under the turret and the turret under the hull, so their local angles are relative
// to the parent, while the aim is a root object whose angles are set in world terms.
struct Turret : ::testing::Test {
    Engine engine;
    GameObject& hull = engine.create_object("Tank");
    GameObject& turret_object = engine.create_object("Turret", &hull);
    GameObject& gun_object = engine.create_object("Gun", &turret_object);
    GameObject& aim = engine.create_object("Pivot");
    TrackedVehicleTurret& turret = hull.add_component<TrackedVehicleTurret>();

    Turret() {
        hull.transform().set_euler_angles({0, 90, 0});
        turret.turret = &turret_object;
        turret.gun = &gun_object;
        turret.aim = &aim;
    }
    // Adding 0.5 rounds to the nearest frame count, so a quotient just under 5 still runs 5
    // frames.
    void seconds(double s) { engine.run_frames(int(s / frame_time + 0.5), frame_time); }
    float turret_heading() const { return turret_object.transform().local_euler_angles().y; }
    // Positive pitch looks down, so the sign is flipped: a local x of 350 folds to -10 and reads
    // as 10 degrees up.
    float gun_elevation() const { return -delta_angle(0, gun_object.transform().local_euler_angles().x); }
};

TEST_F(Turret, TurnsTowardsTheAimRelativeToTheHullTheShortWayAtItsSpeed) {
    aim.transform().set_euler_angles({0, 90 - 30, 0});  // 30 degrees left of the hull's nose
    seconds(0.5);
    EXPECT_NEAR(delta_angle(0, turret_heading()), -20, 0.01f) << "40 degrees per second";
    // 40 more degrees of travel are available but 10 remain, so passing the aim would show here.
    seconds(1);
    EXPECT_NEAR(delta_angle(0, turret_heading()), -30, 0.01f) << "and holds there";
}

TEST_F(Turret, TheGunFollowsTheAimsPitchWithinItsLimits) {
    aim.transform().set_euler_angles({-10, 90, 0});  // looking 10 degrees up
    seconds(1);
    EXPECT_NEAR(gun_elevation(), 10, 0.01f);
    aim.transform().set_euler_angles({60, 90, 0});  // far down: stops at the lower limit
    seconds(3);
    EXPECT_NEAR(gun_elevation(), turret.min_elevation, 0.01f);
}

TEST_F(Turret, OnlyTheSelectedVehicleAims) {
    turret.get_id(2);
    turret.get_current_id(1);
    // This aim lies 90 degrees right of the hull, so a selected turret would have turned 20
    // degrees by the check.
    aim.transform().set_euler_angles({0, 180, 0});
    seconds(0.5);
    EXPECT_NEAR(delta_angle(0, turret_heading()), 0, 0.01f);
}

TEST(TurretFaults, AMissingTurretOrAimIsReportedWithoutACrash) {
    Engine engine;
    // Turret and aim are both left unset, and each must get its own message.
    engine.create_object("Bare").add_component<TrackedVehicleTurret>();
    engine.run_frames(3, frame_time);
    EXPECT_TRUE(vehicle_test::logged(log::Level::error, "TrackedVehicleTurret on 'Bare' has no turret; it does not aim"));
    EXPECT_TRUE(vehicle_test::logged(log::Level::error, "TrackedVehicleTurret on 'Bare' has no aim object; it does not aim"));
}

}  // namespace
