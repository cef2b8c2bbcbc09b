// A whole tank in a real physics world: the kit's drive works out the track rates, the driven
// wheels (rigid bodies hinged to the hull) turn under their torque and spin cap, and their grip on
// the ground moves the tank forward, back and round on the spot, level and without sinking.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/vehicles/Wheel_Rotate_CS.hpp"
#include "platform/kits/axis_provider.hpp"
#include "platform/kits/tracked_vehicle_drive.hpp"
#include "platform/math/helpers.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/hinge_joint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/transform.hpp"

namespace {

using namespace platform;

// Builds a tank from a hull and four wheels hinged to it, then drives it through the input axes
// alone. The tests set forward or turn and run the engine; the drive reads the axes, the wheels
// turn, and the hull's position, heading and speed show the result. Each test first lets the tank
// settle for half a second, since its resting height is only known once the wheels carry the load.
struct HingedTank : ::testing::Test {
    static constexpr double step = 0.02;
    float forward = 0, turn = 0;
    Engine engine;
    GameObject& ground = engine.create_object("Ground");
    GameObject& hull = engine.create_object("Tank");
    // The wheels' frame: its y axis points to the tank's left, so left wheels sit at y > 0.
    GameObject& holder = engine.create_object("Wheels", &hull);
    kits::TrackedVehicleDrive& drive = hull.add_component<kits::TrackedVehicleDrive>();
    physics::Rigidbody& body = hull.add_component<physics::Rigidbody>();
    std::vector<GameObject*> wheels;

    HingedTank() {
        // The provider is global and its lambda holds this fixture's address, so the destructor
        // has to reset it before the fixture is gone. It reads the two fields at each query, so a
        // test steers just by assigning them.
        kits::AxisProvider::set([this](std::string_view axis) {
            return axis == "Vertical" ? forward : axis == "Horizontal" ? turn : 0.0f;
        });
        // The box is 1 thick and centred half a unit down, which puts its top at height 0.
        ground.transform().set_position({0, -0.5f, 0});
        ground.add_component<physics::BoxCollider>().set_size({400, 1, 400});
        hull.transform().set_position({0, 1.0f, 0});
        hull.add_component<physics::BoxCollider>().set_size({2.2f, 0.7f, 3.6f});
        body.set_mass(300);
        holder.transform().set_local_euler_angles({0, 0, 90});
        for (float side : {1.0f, -1.0f})
            for (float z : {-1.0f, 1.0f}) {
                GameObject& w = engine.create_object(side > 0 ? "WheelL" : "WheelR", &holder);
                // The holder is turned by 90 about z, so its x axis points up: -0.55 places the
                // axle at 1.0 - 0.55 = 0.45, exactly one wheel radius above the ground. The tank
                // starts in contact and does not drop.
                w.transform().set_local_position({-0.55f, side * 1.25f, z});
                // Right wheels face the other way, so forward is a positive rate on their axle.
                if (side < 0) w.transform().set_local_euler_angles({0, 0, 180});
                w.add_component<physics::SphereCollider>().set_radius(0.45f);
                w.add_component<physics::Rigidbody>().set_mass(15);
                w.add_component<physics::HingeJoint>().connected_body = &body;
                w.add_component<Wheel_Rotate_CS>();
                drive.drive_wheels.emplace_back(&w);
                wheels.push_back(&w);
            }
    }
    ~HingedTank() override { kits::AxisProvider::reset(); }
    // Rounds to the nearest whole frame, as plain truncation could lose one when the division
    // lands just below an integer.
    void run(double seconds) { engine.run_frames(int(std::lround(seconds / step)), step); }
    float heading() const { return hull.transform().euler_angles().y; }
    float speed() const { return length(body.velocity()); }
    void expect_level_and_on_its_wheels(float rest_height) const {
        const Vec3 e = hull.transform().euler_angles();
        // Euler angles may come back as 359 for a tilt of -1, so the difference from 0 is taken
        // the short way round.
        EXPECT_NEAR(delta_angle(0, e.x), 0, 3) << "pitch";
        EXPECT_NEAR(delta_angle(0, e.z), 0, 3) << "roll";
        EXPECT_NEAR(hull.transform().position().y, rest_height, 0.08f);
    }
};

TEST_F(HingedTank, FullAheadRollsItForwardUpToTheMaximumSpeedWithItsWheelsSpinning) {
    run(0.5);
    const float rest = hull.transform().position().y;
    forward = 1;
    run(4);
    const Vec3 p = hull.transform().position();
    EXPECT_GT(p.z, 10) << "the wheels' grip moves it along its forward axis";
    EXPECT_NEAR(p.x, 0, 0.5f);
    EXPECT_NEAR(delta_angle(0, heading()), 0, 3);
    // The five percent allows for small overshoot in the physics, while the lower limit below
    // catches wheels that merely slip.
    EXPECT_LE(speed(), drive.max_speed * 1.05f) << "the spin cap holds the rims to the maximum speed";
    EXPECT_GT(speed(), drive.max_speed * 0.7f);
    expect_level_and_on_its_wheels(rest);
    for (GameObject* w : wheels)
        EXPECT_GT(length(w->get_component<physics::Rigidbody>()->angular_velocity()), 8) << w->name();
}

TEST_F(HingedTank, ReverseBacksItUpAndLettingGoBrakesIt) {
    run(0.5);
    forward = -0.5f;
    run(3);
    EXPECT_LT(hull.transform().position().z, -2);
    // Half the stick asks for half the maximum speed, so the cap scales with the input and holds
    // in reverse too.
    EXPECT_LE(speed(), 0.5f * drive.max_speed * 1.05f);
    forward = 0;
    run(2);
    EXPECT_LT(speed(), 0.2f) << "wheels held at no spin grip the ground";
}

TEST_F(HingedTank, TurningTheStickAloneSpinsItRoundOnTheSpot) {
    run(0.5);
    const float rest = hull.transform().position().y;
    turn = 1;
    run(2);
    const Vec3 p = hull.transform().position();
    EXPECT_LT(std::hypot(p.x, p.z), 0.6f);
    EXPECT_GT(delta_angle(0, heading()), 20) << "a right turn raises the heading";
    expect_level_and_on_its_wheels(rest);
    turn = -1;
    run(2);
    // The heading was above 20 after the right turn, so two seconds of opposite stick must undo at
    // least 10 degrees of it.
    EXPECT_LT(delta_angle(0, heading()), 10) << "and left turns it back";
}

}  // namespace
