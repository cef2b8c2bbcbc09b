// Driven wheels under a drive controller (torque sense, spin cap, spin about the local y axis
// only), road wheels following a reference wheel across the 0/360 seam, the configuration faults
// of the road wheel, and the compatibility patch taking itself off.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "game/vehicles/Legacy_Patch_CS.hpp"
#include "game/vehicles/Wheel_Rotate_CS.hpp"
#include "game/vehicles/Wheel_Sync_CS.hpp"
#include "platform/kits/axis_provider.hpp"
#include "platform/kits/tracked_vehicle_drive.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace {

using namespace platform;

// Sixty frames are therefore 1.2 seconds of physics, long enough for the wheels below to reach
// their spin caps.
constexpr double physics_frame = 0.02;  // one physics step per frame

// Stands in for the vehicle kit's drive controller: the wheels only read these published values.
struct StubDrive : Component {
    // Divided by a wheel's radius this gives its spin limit: 5 / 0.5 = 10 radians per second.
    float max_speed = 5;
    float wheel_torque = 50;
    // Signed: the sign gives the sense of the torque, and the size scales the spin limit down to
    // the cap in force.
    float left_rate = 0;
    float right_rate = 0;
};

// Notes the log position when it is constructed, so declare one directly before the action to be
// checked; earlier messages fall outside it.
struct LogWindow {
    std::uint64_t start = log::last_sequence();
    bool has(log::Level level, const std::string& text) const {
        for (const auto& e : log::since(start))
            if (e.level == level && e.text == text) return true;
        return false;
    }
};

// A hull carrying the stub drive, with wheels added as children so that a broadcast to the hull
// reaches them. The tests follow one order: wheel(), a frame to start it, hand_out_controller(),
// then frames that let the drive act.
struct DriveTest : ::testing::Test {
    Engine engine;
    GameObject& hull = engine.create_object("Hull");
    StubDrive& drive = hull.add_component<StubDrive>();

    // A wheel on the hull's left (local y > 0) or right side, free of gravity so that only the
    // drive turns it.
    Wheel_Rotate_CS& wheel(const char* name, float side_y, float radius = 0.5f) {
        GameObject& w = engine.create_object(name, &hull);
        w.transform().set_local_position({0, side_y, 0});
        // The radius has to be set before the controller arrives, because the spin limit is worked
        // out from it.
        w.add_component<physics::SphereCollider>().set_radius(radius);
        w.add_component<physics::Rigidbody>().set_use_gravity(false);
        return w.add_component<Wheel_Rotate_CS>();
    }
    // Passes the drive as a link, so the wheels read its current values: rates set after this call
    // still take effect.
    void hand_out_controller() {
        engine.broadcast_message(hull, "Get_Wheel_Control", Value(Link{&drive}), false);
    }
    // Dereferences without a check, so it may be used on wheels made by wheel(), which gives them
    // a body.
    physics::Rigidbody& body(Wheel_Rotate_CS& w) { return *w.get_component<physics::Rigidbody>(); }
};

// The two wheels differ in side and in radius, so one drive speed must produce two limits. Neither
// the layer nor the side is set by the test; both come from the wheel's start.
TEST_F(DriveTest, StartPutsTheWheelOnItsLayerAndSideAndTheControllerGivesItsSpinLimit) {
    Wheel_Rotate_CS& left = wheel("WheelL", 1.2f);
    Wheel_Rotate_CS& right = wheel("WheelR", -1.2f, 0.25f);
    engine.frame(physics_frame);
    hand_out_controller();
    EXPECT_EQ(left.game_object().layer(), 9);
    EXPECT_TRUE(left.left_side());
    EXPECT_FALSE(right.left_side());
    // Maximum speed ÷ radius: the rim at 5 units per second.
    EXPECT_NEAR(left.max_angular_velocity(), 10.0f, 1e-4f);
    // 5 / 0.25 = 20: half the radius needs twice the spin for the same rim speed.
    EXPECT_NEAR(right.max_angular_velocity(), 20.0f, 1e-4f);
}

// The rates differ in both sign and size, so a wheel that read the other side's rate would fail on
// its cap as well as on its direction.
TEST_F(DriveTest, EachSideFollowsItsOwnRateWithTorqueInItsSenseAndItsSpinCapped) {
    Wheel_Rotate_CS& left = wheel("WheelL", 1.2f);
    Wheel_Rotate_CS& right = wheel("WheelR", -1.2f);
    engine.frame(physics_frame);
    hand_out_controller();
    drive.left_rate = 0.8f;
    drive.right_rate = -0.5f;
    engine.run_frames(60, physics_frame);

    // The cap is the limit times the size of the rate: 10 x 0.5 = 5 here and 10 x 0.8 = 8 on the
    // left. The sign plays no part in it.
    EXPECT_NEAR(body(right).max_angular_velocity(), 5.0f, 1e-4f);
    EXPECT_NEAR(body(left).max_angular_velocity(), 8.0f, 1e-4f);
    // Torque about the wheel's own y axis: backwards for −0.5, forwards for 0.8, each held at its cap.
    EXPECT_NEAR(body(right).angular_velocity().y, -5.0f, 0.05f);
    EXPECT_NEAR(body(left).angular_velocity().y, 8.0f, 0.05f);
    // Spin about x would mean that the torque was not applied along the wheel's own axle.
    EXPECT_NEAR(body(right).angular_velocity().x, 0.0f, 1e-3f);
}

// Both rates are left at 0, so the cap is 10 x 0 = 0. This is the body's cap; the wheel's own
// limit is a separate value that does not depend on the rate.
TEST_F(DriveTest, ARateOfZeroCapsTheSpinAtZero) {
    Wheel_Rotate_CS& w = wheel("Wheel", -1);
    engine.frame(physics_frame);
    hand_out_controller();
    engine.run_frames(20, physics_frame);
    EXPECT_EQ(body(w).max_angular_velocity(), 0.0f);
    EXPECT_NEAR(length(body(w).angular_velocity()), 0.0f, 1e-4f);
}

// No controller is handed out, so the angle correction is shown to work without a drive.
TEST_F(DriveTest, TheWheelKeepsItsStartingTiltAndOnlySpins) {
    Wheel_Rotate_CS& w = wheel("Wheel", -1);
    // Must be set before the first frame, since the tilt to keep is taken there.
    w.transform().set_local_euler_angles({0, 0, 90});
    engine.frame(physics_frame);
    // Disturbs all three angles. The next frame puts x back to 0 and z back to 90 but keeps y at
    // 40, because y is the angle the wheel spins through.
    w.transform().set_local_euler_angles({30, 40, 70});
    engine.frame(physics_frame);
    Vec3 angles = w.transform().local_euler_angles();
    EXPECT_NEAR(angles.x, 0, 1e-3f);
    EXPECT_NEAR(angles.y, 40, 1e-3f);
    EXPECT_NEAR(angles.z, 90, 1e-3f);
}

TEST_F(DriveTest, AControllerWithoutTheDriveValuesIsReportedByName) {
    // Has none of the values that StubDrive publishes, so looking them up on it fails.
    struct NotADrive : Component {};
    Wheel_Rotate_CS& w = wheel("Wheel", -1);
    // Sits on the same hull as the valid stub drive; the wheel must go by the link it is sent and
    // not search the hull for something better.
    auto& stranger = hull.add_component<NotADrive>();
    engine.frame(physics_frame);
    LogWindow window;
    engine.broadcast_message(hull, "Get_Wheel_Control", Value(Link{&stranger}), false);
    bool named = false;
    // Looks for a fragment of the text, so the rest of the message may be reworded as long as it
    // names the missing value.
    for (const auto& e : log::since(window.start))
        named = named || (e.level == log::Level::error && e.text.find("maximum speed") != std::string::npos);
    EXPECT_TRUE(named);
    // A second window, opened after the error, shows that the fault is reported at the handover
    // and not again on later frames.
    LogWindow later;
    engine.run_frames(3, physics_frame);  // the wheel goes on without a drive, and quietly
    EXPECT_TRUE(log::since(later.start).empty());
    EXPECT_EQ(w.max_angular_velocity(), 0.0f);
}

// The kit's own drive hands itself out at its start, and its rates turn the wheels: forward drive
// is mirrored on the left, so the two sides spin in opposite senses about their own axles.
TEST(KitDrive, TheTrackedVehicleDriveReachesTheWheelsAndDrivesThem) {
    Engine engine;
    GameObject& hull = engine.create_object("Hull");
    hull.add_component<physics::Rigidbody>().set_use_gravity(false);
    auto& drive = hull.add_component<kits::TrackedVehicleDrive>();
    // With wheels of radius 0.5 this gives the limit expected below: 7 / 0.5 = 14.
    drive.max_speed = 7;
    // Returns the body because most checks are made on it; the wheel component is fetched from it
    // where needed.
    auto wheel = [&](const char* name, float side_y) -> physics::Rigidbody& {
        GameObject& w = engine.create_object(name, &hull);
        w.transform().set_local_position({0, side_y, 0});
        w.add_component<physics::SphereCollider>().set_radius(0.5f);
        auto& body = w.add_component<physics::Rigidbody>();
        body.set_use_gravity(false);
        w.add_component<Wheel_Rotate_CS>();
        return body;
    };
    physics::Rigidbody& left = wheel("WheelL", 1);
    physics::Rigidbody& right = wheel("WheelR", -1);
    kits::AxisProvider::set([](std::string_view axis) { return axis == "Vertical" ? 1.0f : 0.0f; });  // full ahead
    // Nothing hands out the controller by hand here, so the wheels can get their limit solely
    // through the drive's own message.
    engine.run_frames(30, physics_frame);
    // The provider is set through a static call and would outlive this test, so it is cleared
    // before the results are checked.
    kits::AxisProvider::set(nullptr);

    EXPECT_NEAR(left.get_component<Wheel_Rotate_CS>()->max_angular_velocity(), 14.0f, 1e-3f);
    // Full ahead gives a rate of size 1, so the cap equals the whole limit.
    EXPECT_NEAR(left.max_angular_velocity(), 14.0f, 1e-3f);
    EXPECT_NEAR(right.max_angular_velocity(), 14.0f, 1e-3f);
    // A loose bound on purpose: these two lines check the sense of rotation, not how far the
    // wheels have sped up.
    EXPECT_LT(left.angular_velocity().y, -1.0f);
    EXPECT_GT(right.angular_velocity().y, 1.0f);
}

// Two cylinders of equal size, so the radius ratio is 1 unless a test changes a scale or an
// offset. `sync` is null until add_sync(), which comes after the scales and before the frame that
// starts the component.
struct SyncTest : ::testing::Test {
    Engine engine;
    GameObject& reference = engine.create_object("DriveWheel");
    GameObject& follower = engine.create_object("RoadWheel");
    Wheel_Sync_CS* sync = nullptr;

    SyncTest() {
        reference.add_component<render::MeshRenderer>().mesh = render::MeshKind::cylinder;
        follower.add_component<render::MeshRenderer>().mesh = render::MeshKind::cylinder;
    }
    void add_sync() {
        sync = &follower.add_component<Wheel_Sync_CS>();
        sync->referenceWheel = &reference;
    }
    // Sets an absolute angle, not a step; the component itself works out how far the wheel turned
    // between two frames.
    void spin_reference(float y) { reference.transform().set_local_euler_angles({0, y, 0}); }
    float follower_y() const { return follower.transform().local_euler_angles().y; }
};

TEST_F(SyncTest, AFollowerOfHalfTheRadiusTurnsTwiceAsFarAcrossTheSeam) {
    reference.transform().set_local_scale({1, 1, 1});
    // Halves x and z, the directions across the axle, and leaves y alone because the wheels turn
    // about it.
    follower.transform().set_local_scale({0.5f, 1, 0.5f});
    spin_reference(0);
    add_sync();
    engine.frame(1.0 / 60);
    // Fatal on failure, because the angles below follow from this ratio: 0.5 / 0.25 = 2.
    ASSERT_FLOAT_EQ(sync->radius_rate(), 2.0f);

    spin_reference(359);  // one degree back, the short way
    engine.frame(1.0 / 60);
    // From 0 to 359 is taken as -1, not +359. Doubled it is -2, which reads as 358.
    EXPECT_NEAR(follower_y(), 358, 1e-3f);
    spin_reference(1);  // 359 → 1: two degrees forward
    engine.frame(1.0 / 60);
    // The step of +2 is doubled to +4, and 358 + 4 = 362 reads as 2.
    EXPECT_NEAR(follower_y(), 2, 1e-3f);
}

// Before the first frame the previous reference angle counts as 0. Going to 300 is then -60, and
// at ratio 1 the follower turns by -60, which reads as 300.
TEST_F(SyncTest, TheFirstFrameTurnsByTheReferencesStartingAngleTheShortWay) {
    spin_reference(300);  // 60 degrees short of 0
    add_sync();
    engine.frame(1.0 / 60);
    EXPECT_NEAR(follower_y(), 300, 1e-3f);
}

TEST_F(SyncTest, RadiusOffsetsChangeTheRatio) {
    add_sync();
    // Set after the component is added but before its first frame, where the ratio is worked out:
    // (0.5 + 0.5) / 0.5 = 2.
    sync->referenceRadiusOffset = 0.5f;  // 0.5 + 0.5 against 0.5 + 0
    engine.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(sync->radius_rate(), 2.0f);
}

TEST_F(SyncTest, WithoutAMeshOfItsOwnTheFollowerStaysStill) {
    engine.destroy(*follower.get_component<render::MeshRenderer>());
    // Lets the destruction take effect before the component is added and looks for the mesh.
    engine.frame(1.0 / 60);
    add_sync();
    spin_reference(40);
    engine.run_frames(2, 1.0 / 60);
    // A ratio of 0 turns the reference's 40 degrees into no movement at all.
    EXPECT_EQ(sync->radius_rate(), 0.0f);
    EXPECT_NEAR(follower_y(), 0, 1e-4f);
}

// The blocks share one follower. The first must end with the component gone, so that the second
// adds a fresh one and tests the other fault by itself.
TEST_F(SyncTest, AMissingReferenceOrReferenceMeshIsReportedAndTheComponentRemovesItself) {
    {
        LogWindow window;
        // Added directly and not through add_sync(), which would assign the reference.
        follower.add_component<Wheel_Sync_CS>();
        engine.frame(1.0 / 60);
        EXPECT_TRUE(window.has(log::Level::error, "Reference Wheel is not assigned in RoadWheel"));
        EXPECT_EQ(follower.get_component<Wheel_Sync_CS>(), nullptr);
    }
    {
        engine.destroy(*reference.get_component<render::MeshRenderer>());
        engine.frame(1.0 / 60);
        LogWindow window;
        add_sync();
        spin_reference(30);
        engine.frame(1.0 / 60);
        EXPECT_TRUE(window.has(log::Level::error, "Reference Wheel of RoadWheel has no MeshFilter."));
        EXPECT_EQ(follower.get_component<Wheel_Sync_CS>(), nullptr);
        // The reference was turned to 30 before the start, so a follower still at 0 shows that no
        // synchronising step ran before the removal.
        EXPECT_NEAR(follower_y(), 0, 1e-4f);
    }
}

TEST(LegacyPatch, TakesItselfOffAtOnceAndLeavesTheObject) {
    Engine engine;
    GameObject& hull = engine.create_object("Hull");
    hull.add_component<Legacy_Patch_CS>();
    engine.frame(1.0 / 60);
    EXPECT_EQ(hull.get_component<Legacy_Patch_CS>(), nullptr);
    EXPECT_TRUE(hull.active_self());
}

}  // namespace

// Publishes the fields under the names by which the wheels look them up, as they do not know this
// type. Renaming a string here would make the stub look like a controller without drive values.
AXESTORM_REGISTER_COMPONENT(StubDrive) {
    type.field("max_speed", &StubDrive::max_speed)
        .field("wheel_torque", &StubDrive::wheel_torque)
        .field("left_rate", &StubDrive::left_rate)
        .field("right_rate", &StubDrive::right_rate);
}
