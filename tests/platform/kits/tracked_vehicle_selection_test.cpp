// Vehicle IDs and selection, the gun-camera button and the camera look axes of the
// tracked-vehicle kit, seen through what each vehicle's hierarchy receives.
#include <gtest/gtest.h>

#include "platform/input/virtual_input.hpp"
#include "platform/kits/gun_camera_button.hpp"
#include "platform/kits/vehicle_camera_axes.hpp"
#include "platform/kits/vehicle_selection.hpp"
#include "platform/runtime/engine.hpp"

#include "tracked_vehicle_support.hpp"

using namespace platform;
using platform::kits::GunCameraButton;
using platform::kits::VehicleCameraAxes;
using platform::kits::VehicleId;
using platform::kits::VehicleSelector;
using vehicle_test::ScriptedAxes;
using vehicle_test::VehicleProbe;

namespace {

constexpr double frame_time = 1.0 / 60.0;

// The next ID is the smallest one above the current, or the lowest of all when none is above. So 7
// among 10 and 4 leads to 10 although no vehicle has 7, and with no vehicles the current ID is
// kept.
TEST(VehicleNextId, TheNextIdInAscendingOrderWrapsToTheLowest) {
    const struct {
        std::vector<int> ids;
        int current, next;
    } cases[] = {
        {{3, 1, 2}, 1, 2}, {{3, 1, 2}, 2, 3}, {{3, 1, 2}, 3, 1},  // in scene order 3, 1, 2
        {{10, 4}, 7, 10},                                         // a current ID no vehicle has
        {{5}, 5, 5},       {{}, 4, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(VehicleSelector::next_id(c.ids, c.current), c.next) << c.current;
}

// Three tanks, each with a probe two levels down, so a message counts as received only if it
// travels through the whole hierarchy. The axes are declared before the engine and so outlive it.
struct Vehicles : ::testing::Test {
    ScriptedAxes axes;
    Engine engine;
    GameObject& selection = engine.create_object("Selection");
    VehicleSelector& selector = selection.add_component<VehicleSelector>();
    std::vector<VehicleProbe*> cameras;  // a probe deep in each vehicle, where its cameras sit

    Vehicles() {
        selector.current_id = 1;
        // Creation order differs from ID order on purpose, so a selector that simply stepped
        // through the scene would go from 1 to 3 and fail.
        for (int id : {2, 1, 3}) {
            GameObject& tank = engine.create_object(fmt::format("Tank{}", id));
            tank.add_component<VehicleId>().id = id;
            GameObject& pivot = engine.create_object("Pivot", &tank);
            cameras.push_back(&engine.create_object("Camera", &pivot).add_component<VehicleProbe>());
        }
    }
    void frame() { engine.frame(frame_time); }
    // The indices repeat the creation order 2, 1, 3 from the constructor; change both together.
    VehicleProbe& camera_of(int id) { return *cameras[id == 2 ? 0 : id == 1 ? 1 : 2]; }
};

TEST_F(Vehicles, AtTheStartEachVehicleLearnsItsIdAndTheSelectedOne) {
    frame();
    for (int id : {1, 2, 3}) {
        // The exact list also fixes the order, a vehicle's own ID before the selected one, and
        // shows that nothing is sent twice.
        EXPECT_EQ(camera_of(id).got, (std::vector<std::string>{fmt::format("Get_ID {}", id), "Get_Current_ID 1"}))
            << id;
    }
}

TEST_F(Vehicles, SwitchingMovesToTheNextIdAndWrapsAnnouncingItEverywhere) {
    frame();
    // Starting from 1, the third switch wraps back to the lowest ID. No frame runs in between, so
    // each switch and its announcement must take effect within the call.
    for (int expected : {2, 3, 1}) {
        engine.call_method(selector, "Switch");
        EXPECT_EQ(selector.current_id, expected);
        for (int id : {1, 2, 3}) EXPECT_EQ(camera_of(id).current_id, expected) << id;
        EXPECT_EQ(selector.current_vehicle()->name(), fmt::format("Tank{}", expected));
    }
}

TEST_F(Vehicles, HoldingTheSwitchAxisSwitchesOncePerPress) {
    selector.switch_axis = "Switch";
    frame();
    axes.values["Switch"] = 1;
    // Five frames with the axis held count as one press, from 1 to 2. The axis has to be seen back
    // at 0 for a frame before the next press counts.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(selector.current_id, 2);
    axes.values["Switch"] = 0;
    frame();
    axes.values["Switch"] = 1;
    frame();
    EXPECT_EQ(selector.current_id, 3);
}

TEST_F(Vehicles, TheGunCameraButtonSightsTheSelectedVehicleWhileHeld) {
    GunCameraButton& button = engine.create_object("GunCam").add_component<GunCameraButton>();
    frame();
    engine.call_method(button, "SetHeld", Value(true));
    engine.call_method(button, "SetHeld", Value(true));  // held still: nothing more
    EXPECT_EQ(camera_of(1).got.back(), "GunCam_On");
    // The two messages are those from the start, the vehicle's own ID and the selected one.
    EXPECT_EQ(camera_of(2).got.size(), 2u) << "the other vehicles hear nothing";

    // Vehicle 2 is selected from here on, but the button was pressed for vehicle 1. The button
    // must remember whom it sighted, or vehicle 1 would keep its gun camera on and vehicle 2 would
    // get a release without a press.
    engine.call_method(selector, "Switch");  // switched while held
    engine.call_method(button, "SetHeld", Value(false));
    EXPECT_EQ(camera_of(1).got.back(), "GunCam_Off") << "the release reaches the vehicle that was sighted";
    EXPECT_EQ(camera_of(2).got.back(), "Get_Current_ID 2");

    // The same button driven by an axis instead of calls; the axis is read during a frame, so each
    // change needs one before it shows.
    button.hold_axis = "Fire2";
    axes.values["Fire2"] = 1;
    frame();
    EXPECT_EQ(camera_of(2).got.back(), "GunCam_On");
    axes.values["Fire2"] = 0;
    frame();
    EXPECT_EQ(camera_of(2).got.back(), "GunCam_Off");
}

TEST(VehicleFaults, MissingSelectorIsReportedAndTheVehicleCountsAsSelected) {
    Engine engine;
    GameObject& tank = engine.create_object("Lone");
    tank.add_component<VehicleId>().id = 7;
    auto& probe = tank.add_component<VehicleProbe>();
    auto& button = engine.create_object("GunCam").add_component<GunCameraButton>();
    engine.frame(frame_time);
    // With no selector to ask, the vehicle is told its own ID as the selected one, so a lone
    // vehicle can still be driven.
    EXPECT_EQ(probe.current_id, 7);
    EXPECT_TRUE(vehicle_test::logged(
        log::Level::error, "VehicleId on 'Lone': the scene has no VehicleSelector; this vehicle counts as selected"));
    button.set_held(true);
    EXPECT_TRUE(vehicle_test::logged(log::Level::error, "GunCameraButton on 'GunCam': the scene has no VehicleSelector"));
    // The two messages from the start are all there is: without a selector the button has no
    // vehicle to sight, and it reports that instead of sending to every vehicle.
    EXPECT_EQ(probe.got.size(), 2u) << "no gun-camera message went anywhere";
}

TEST(VehicleCameraAxesFeed, LookInputFeedsCameraXAndYUntilSwitchedOff) {
    ScriptedAxes axes;
    Engine engine;
    auto& feed = engine.create_object("Look").add_component<VehicleCameraAxes>();
    // The feed creates its virtual axes by the end of its first frame, and they read 0 until there
    // is some look input.
    engine.frame(frame_time);
    EXPECT_TRUE(input::VirtualInput::axis_exists(engine, "Camera_X"));
    EXPECT_FLOAT_EQ(input::VirtualInput::get_axis(engine, "Camera_X"), 0) << "at rest";

    axes.values["Mouse X"] = 0.5f;
    axes.values["Mouse Y"] = -0.25f;
    // The pad's movement is scaled by touch_scale and added to the mouse axes, so both sources
    // count in the same frame: 0.5 + 10 * touch_scale across and -0.25 + 20 * touch_scale up.
    engine.call_method(feed, "SetLook", Value(Vec2{10, 20}));  // a look pad's movement this frame
    engine.frame(frame_time);
    EXPECT_FLOAT_EQ(input::VirtualInput::get_axis(engine, "Camera_X"), 0.5f + 10 * feed.touch_scale);
    EXPECT_FLOAT_EQ(input::VirtualInput::get_axis(engine, "Camera_Y"), -0.25f + 20 * feed.touch_scale);

    // Disabling removes both axes at once, with no frame in between, so no old look value is left
    // for a camera to read.
    feed.set_enabled(false);
    EXPECT_FALSE(input::VirtualInput::axis_exists(engine, "Camera_X"));
    EXPECT_FALSE(input::VirtualInput::axis_exists(engine, "Camera_Y"));
}

}  // namespace
