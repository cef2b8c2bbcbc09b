// The controls of a vehicle scene: the drive axes merge the keys with the on-screen stick (the one
// further from 0 wins), the scene's own look, sight and switch axes exist only while the component
// is on, and a vehicle's camera and listener follow the selection.
#include <gtest/gtest.h>

#include "platform/audio/audio_listener.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/virtual_input.hpp"
#include "platform/kits/selected_vehicle_camera.hpp"
#include "platform/kits/vehicle_input_axes.hpp"
#include "platform/render/camera.hpp"
#include "platform/runtime/engine.hpp"

namespace {

using namespace platform;
using kits::VehicleInputAxes;

struct VehicleAxes : ::testing::Test {
    Engine engine;
    // The input system belongs to the engine, so keys pressed here reach the component through the
    // same engine's frames.
    input::InputSystem& input = input::InputSystem::of(engine);
    GameObject& controls = engine.create_object("Controls");
    VehicleInputAxes& axes = controls.add_component<VehicleInputAxes>();

    void frame(int count = 1) { engine.run_frames(count, 1.0 / 60); }
    float drive() { return input::VirtualInput::get_axis(engine, VehicleInputAxes::drive); }
    float turn() { return input::VirtualInput::get_axis(engine, VehicleInputAxes::turn); }
};

TEST_F(VehicleAxes, TheDriveAxesTakeTheKeysOrTheStickWhicheverIsFurtherFromZero) {
    frame();
    EXPECT_FLOAT_EQ(drive(), 0);
    // The stick's x feeds the turn axis and its y the drive axis.
    axes.set_drive({-0.4f, 0.6f});
    frame();
    EXPECT_FLOAT_EQ(drive(), 0.6f);
    EXPECT_FLOAT_EQ(turn(), -0.4f);

    input.key_down("s");  // the keys ramp up to -1 and pass the stick
    // Sixty frames give the key's ramp a full second; at -1 it is further from 0 than the stick's
    // 0.6, while no turn key competes with -0.4.
    frame(60);
    EXPECT_FLOAT_EQ(drive(), -1);
    EXPECT_FLOAT_EQ(turn(), -0.4f) << "the stick keeps the other axis";
    input.key_up("s");
    // One broken value goes to each axis, NaN to turn and infinity to drive; the frames that
    // follow let the released key's ramp return to 0.
    axes.set_drive({NAN, INFINITY});
    frame(60);
    EXPECT_FLOAT_EQ(drive(), 0) << "a broken stick value drives nothing";
    EXPECT_FLOAT_EQ(turn(), 0);
}

TEST_F(VehicleAxes, TheScenesAxesComeAndGoWithTheComponent) {
    frame();
    for (const char* name : {VehicleInputAxes::look_x, VehicleInputAxes::look_y, VehicleInputAxes::gun_sight,
                             VehicleInputAxes::switch_vehicle})
        EXPECT_TRUE(input.axes().has(name)) << name;
    input.key_down("tab");
    frame();
    EXPECT_FLOAT_EQ(input.get_axis(VehicleInputAxes::switch_vehicle), 1);
    input.key_up("tab");
    input.key_down("g");
    frame();
    EXPECT_FLOAT_EQ(input.get_axis(VehicleInputAxes::gun_sight), 1);

    // The g key stays down throughout, so once the axes are registered again a single frame must
    // bring the reading back to 1.
    axes.set_enabled(false);
    axes.set_enabled(true);
    frame();
    EXPECT_FLOAT_EQ(input.get_axis(VehicleInputAxes::gun_sight), 1) << "switched off and on again, the axes are back";
    axes.set_enabled(false);
    // No frame runs between switching off and these checks, so the axes have to be removed as part
    // of set_enabled.
    EXPECT_FALSE(input.axes().has(VehicleInputAxes::gun_sight));
    EXPECT_FALSE(input::VirtualInput::axis_exists(engine, VehicleInputAxes::drive));
}

// The vehicle's own id is 2, and the current id passes through 1, 2 and 3, which covers both
// gaining and losing the selection. No frame is run, so camera and listener must switch inside
// get_current_id.
TEST(SelectedVehicleCamera, ItsCameraAndListenerAreOnOnlyWhileItsVehicleIsSelected) {
    Engine engine;
    GameObject& view = engine.create_object("OrbitCamera");
    auto& camera = view.add_component<render::Camera>();
    auto& listener = view.add_component<audio::AudioListener>();
    auto& selected = view.add_component<kits::SelectedVehicleCamera>();
    selected.get_id(2);
    for (const auto& [current, on] : {std::pair{1, false}, {2, true}, {3, false}}) {
        selected.get_current_id(current);
        EXPECT_EQ(camera.enabled(), on) << current;
        EXPECT_EQ(listener.enabled(), on) << current;
        EXPECT_EQ(selected.selected(), on) << current;
    }
}

}  // namespace
