// The selected vehicle's cameras: the orbit pivot turned by "Camera_X" and "Camera_Y" only while
// its vehicle is selected, the gun-sight camera switched by "GunCam_On"/"GunCam_Off" with its
// reticle, switched off when another vehicle is selected, and its configuration faults.
#include <string>

#include <gtest/gtest.h>

#include "game/vehicles/Camera_Rotate_CS.hpp"
#include "game/vehicles/GunCamera_Control_CS.hpp"
#include "platform/input/virtual_input.hpp"
#include "platform/render/camera.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/services/log.hpp"
#include "platform/ui/image.hpp"

namespace {

using namespace platform;
using input::VirtualInput;

// The expected angles depend on this step and the frame counts: at full Camera_X the pivot turns
// 20 degrees in 10 frames, or 2 degrees a frame.
constexpr double frame_time = 1.0 / 60;

// Scans the entries logged after the sequence number `since` and needs an exact match of level and
// text. Callers take log::last_sequence() just before the step under test, so that messages from
// the setup or from earlier tests cannot satisfy the check.
bool logged(std::uint64_t since, log::Level level, const std::string& text) {
    for (const auto& e : log::since(since))
        if (e.level == level && e.text == text) return true;
    return false;
}

// A tank with ID 7 and an orbit pivot below it, not selected yet. The members are built in the
// order they are declared, so `engine` must stay first and `tank` must come before `pivot`, which
// takes it as its parent.
struct OrbitPivotTest : ::testing::Test {
    Engine engine;
    GameObject& tank = engine.create_object("Tank_A");
    // Has to be a child of the tank: the tests broadcast to the tank, and the pivot hears its
    // messages down the hierarchy.
    GameObject& pivot = engine.create_object("CameraPivot", &tank);
    Camera_Rotate_CS& rotate = pivot.add_component<Camera_Rotate_CS>();

    // Both axes are registered and the ID is handed out before the one frame that starts the
    // component. No selection is sent here, so each test begins with the pivot at rest.
    OrbitPivotTest() {
        // The heading starts at 30 rather than 0, so a pivot that is wrongly reset can be told
        // from one that stays put.
        pivot.transform().set_euler_angles({15, 30, 0});  // the tilt goes at the first turn
        VirtualInput::register_axis(engine, "Camera_X");
        VirtualInput::register_axis(engine, "Camera_Y");
        engine.broadcast_message(tank, "Get_ID", Value(7), false);
        engine.frame(frame_time);
    }
    float heading() const { return pivot.transform().euler_angles().y; }
};

// The axis is held at full deflection throughout, so a still pivot can be put down to the
// selection and not to missing input. Two states are covered: no selection heard yet, and the ID
// of another vehicle heard.
TEST_F(OrbitPivotTest, BeforeItsVehicleIsSelectedThePivotDoesNotMove) {
    VirtualInput::set_axis(engine, "Camera_X", 1);
    engine.run_frames(10, frame_time);
    EXPECT_NEAR(heading(), 30, 1e-3f);
    // 3 is not the tank's own 7, so hearing a selection is not enough to free the pivot; the two
    // IDs must match.
    engine.broadcast_message(tank, "Get_Current_ID", Value(3), false);
    engine.run_frames(10, frame_time);
    EXPECT_NEAR(heading(), 30, 1e-3f);
}

// Selecting ID 7 matches the ID given in the fixture and lets the axis through.
TEST_F(OrbitPivotTest, NinetyFramesOfCameraXTurnThePivotHalfwayRound) {
    engine.broadcast_message(tank, "Get_Current_ID", Value(7), false);
    VirtualInput::set_axis(engine, "Camera_X", 1);
    engine.run_frames(90, frame_time);
    Vec3 angles = pivot.transform().euler_angles();
    // 90 frames at 2 degrees make 180, added to the starting heading: 30 + 180 = 210.
    EXPECT_NEAR(angles.y, 210, 1e-2f);
    EXPECT_NEAR(angles.x, 0, 1e-3f) << "the world x tilt is removed";
}

// Covers the second axis and the change from selected back to not selected while the stick is
// still held.
TEST_F(OrbitPivotTest, CameraYTurnsAboutTheOwnZAxisAndAnotherSelectionStopsIt) {
    engine.broadcast_message(tank, "Get_Current_ID", Value(7), false);
    VirtualInput::set_axis(engine, "Camera_Y", 0.5f);
    engine.run_frames(20, frame_time);
    // 20 frames at half deflection turn the pivot 10 degrees in the negative sense, and -10 reads
    // back as 350.
    EXPECT_NEAR(pivot.transform().euler_angles().z, 350, 1e-2f);
    // Camera_Y stays at 0.5 after this. If the pivot were still listening, the next 20 frames
    // would take it from 350 to 340.
    engine.broadcast_message(tank, "Get_Current_ID", Value(8), false);
    EXPECT_FALSE(rotate.is_current());
    engine.run_frames(20, frame_time);
    EXPECT_NEAR(pivot.transform().euler_angles().z, 350, 1e-2f);
}

// A tank with a main camera and a gun camera on separate child objects, and a reticle image on a
// canvas outside the tank, which the control looks up by name. The control is not added here, so a
// test can first change the scene. The order is add_control(), then any settings on `control`,
// then start().
struct GunCameraTest : ::testing::Test {
    Engine engine;
    GameObject& tank = engine.create_object("Tank_A");
    render::Camera& main_camera = engine.create_object("MainCam", &tank).add_component<render::Camera>();
    GameObject& gun = engine.create_object("GunCamera", &tank);
    render::Camera& gun_camera = gun.add_component<render::Camera>();
    GameObject& canvas = engine.create_object("Canvas");
    ui::Image& reticle = engine.create_object("Reticle", &canvas).add_component<ui::Image>();
    // Null until add_control() has run; the gun object owns the component.
    GunCamera_Control_CS* control = nullptr;

    // Passing false leaves mainCamera unset, which is the configuration fault that one of the
    // tests needs.
    void add_control(bool with_main_camera = true) {
        control = &gun.add_component<GunCamera_Control_CS>();
        if (with_main_camera) control->mainCamera = &main_camera;
    }
    // The frame comes first so that the control's own start has run before any message arrives.
    // Sending 7 both as own ID and as current ID makes this tank the selected one.
    void start() {
        engine.frame(frame_time);
        engine.broadcast_message(tank, "Get_ID", Value(7), false);
        engine.broadcast_message(tank, "Get_Current_ID", Value(7), false);
    }
    // Goes to the tank root and reaches the control on its child; these messages carry no value.
    void send(const char* message) { engine.broadcast_message(tank, message, {}, false); }
};

// The tank is already selected by start(), so this also shows that selection alone does not switch
// the gun sight on.
TEST_F(GunCameraTest, StartsOffWithTheGunCameraTaggedAsMainAndTheReticleHidden) {
    add_control();
    start();
    EXPECT_FALSE(gun_camera.enabled());
    // The test sets no tag, so this one was put on the gun object by the control.
    EXPECT_EQ(gun.tag(), "MainCamera");
    EXPECT_TRUE(main_camera.enabled());
    EXPECT_FALSE(reticle.enabled());
}

TEST_F(GunCameraTest, OnAndOffSwapTheCamerasAndShowTheReticleOnlyWhileOn) {
    add_control();
    start();
    send("GunCam_On");
    EXPECT_FALSE(main_camera.enabled());
    EXPECT_TRUE(gun_camera.enabled());
    EXPECT_TRUE(reticle.enabled());
    // Repeats the selection with the tank's own ID while the sight is on; the switch-off depends
    // on a different ID, not on the arrival of the message.
    engine.broadcast_message(tank, "Get_Current_ID", Value(7), false);
    EXPECT_TRUE(gun_camera.enabled()) << "its own vehicle selected again leaves it on";
    send("GunCam_Off");
    EXPECT_TRUE(main_camera.enabled());
    EXPECT_FALSE(gun_camera.enabled());
    EXPECT_FALSE(reticle.enabled());
}

TEST_F(GunCameraTest, OffWithoutOnEnablesTheMainCameraAndLeavesTheGunCameraOff) {
    add_control();
    start();
    // Turned off by hand, so that finding it on below proves GunCam_Off sets it and does not
    // merely leave the default state.
    main_camera.set_enabled(false);
    send("GunCam_Off");
    EXPECT_TRUE(main_camera.enabled());
    EXPECT_FALSE(gun_camera.enabled());
}

// GunCam_On has turned the main camera off. The switch to vehicle 8 then turns off the gun camera
// and reticle without undoing that, so both of this tank's cameras end up disabled.
TEST_F(GunCameraTest, AnotherVehicleSelectedSwitchesTheGunSightOffButNotTheMainCamera) {
    add_control();
    start();
    send("GunCam_On");
    engine.broadcast_message(tank, "Get_Current_ID", Value(8), false);
    EXPECT_FALSE(gun_camera.enabled());
    EXPECT_FALSE(reticle.enabled());
    EXPECT_FALSE(main_camera.enabled()) << "the main camera is not touched";
}

TEST_F(GunCameraTest, OfTwoImagesNamedReticleTheLastFoundWins) {
    GameObject& hud = engine.create_object("Hud");
    ui::Image& second = engine.create_object("Reticle", &hud).add_component<ui::Image>();
    // An image with another name, created last, so the match must come from the name and not from
    // simply taking the newest image.
    engine.create_object("Crosshair", &hud).add_component<ui::Image>();
    // Added after the images exist, because the control searches for its reticle during its start.
    add_control();
    start();
    EXPECT_EQ(control->reticle(), &second);
    EXPECT_TRUE(reticle.enabled()) << "the first match is left alone";
    send("GunCam_On");
    EXPECT_TRUE(second.enabled());
}

TEST_F(GunCameraTest, NoReticleOnAnActiveObjectIsWarnedAboutAndTheGunCameraWorksWithout) {
    reticle.game_object().set_active(false);
    add_control();
    // Must be set before start(), since the lookup happens there; the warning quotes this name,
    // and no object in the scene bears it.
    control->reticleName = "Sight";
    auto since = log::last_sequence();
    start();
    EXPECT_EQ(control->reticle(), nullptr);
    EXPECT_TRUE(logged(since, log::Level::warning, "Sight (Image for Reticle) cannot be found in the scene."));
    send("GunCam_On");
    EXPECT_TRUE(gun_camera.enabled()) << "the gun camera works without a reticle";
}

// The fault does not cut the start short: the error is logged, the reticle is still hidden, and
// the component is gone by the end of start(). `control` must not be used after that.
TEST_F(GunCameraTest, AMissingMainCameraIsReportedAndTheComponentRemovesItselfAfterItsStart) {
    add_control(false);
    auto since = log::last_sequence();
    start();
    EXPECT_TRUE(logged(since, log::Level::error, "'Main Camera is not assigned in Gun_Camera."));
    EXPECT_FALSE(reticle.enabled()) << "the rest of the start still ran";
    EXPECT_EQ(gun.get_component<GunCamera_Control_CS>(), nullptr);
}

// Two tanks as the vehicle kit announces them: each learns its own ID, then every tank hears the
// selected ID down its hierarchy, first at start and again at each switch.
TEST(VehicleSelection, OnlyTheSelectedVehiclesPivotTurnsAndASwitchTurnsTheOtherGunSightOff) {
    Engine engine;
    // Plain pointers to objects that the engine owns; they stay valid for as long as `engine` does
    // and the objects are not destroyed.
    struct Tank {
        GameObject* root;
        GameObject* pivot;
        render::Camera* gun_camera;
    };
    // Builds a root with a pivot, a gun camera and a main camera as children. There is no reticle
    // in this scene, which the gun control tolerates.
    auto make_tank = [&](const char* name) {
        Tank t{&engine.create_object(name), nullptr, nullptr};
        t.pivot = &engine.create_object("CameraPivot", t.root);
        t.pivot->add_component<Camera_Rotate_CS>();
        GameObject& gun = engine.create_object("GunCamera", t.root);
        t.gun_camera = &gun.add_component<render::Camera>();
        gun.add_component<GunCamera_Control_CS>().mainCamera =
            &engine.create_object("MainCam", t.root).add_component<render::Camera>();
        return t;
    };
    Tank a = make_tank("Tank_A");
    Tank b = make_tank("Tank_B");
    VirtualInput::register_axis(engine, "Camera_X");
    // Tells both tanks the same ID and leaves it to their components to compare it with their own,
    // so one call selects one tank and deselects the other.
    auto select = [&](int id) {
        for (Tank* t : {&a, &b}) engine.broadcast_message(*t->root, "Get_Current_ID", Value(id), false);
    };
    engine.frame(frame_time);
    engine.broadcast_message(*a.root, "Get_ID", Value(2), false);
    engine.broadcast_message(*b.root, "Get_ID", Value(5), false);
    select(2);

    VirtualInput::set_axis(engine, "Camera_X", 1);
    engine.run_frames(10, frame_time);
    // 10 frames at 2 degrees for the tank with ID 2; the one with ID 5 hears the same axis and
    // stays at 0.
    EXPECT_NEAR(a.pivot->transform().euler_angles().y, 20, 1e-3f);
    EXPECT_NEAR(b.pivot->transform().euler_angles().y, 0, 1e-3f);

    engine.broadcast_message(*a.root, "GunCam_On", {}, false);
    select(5);
    EXPECT_FALSE(a.gun_camera->enabled()) << "the tank left behind drops its gun sight";
    // The axis is still held from before, so the switch alone decides which pivot moves: the first
    // keeps its 20 degrees, the second now gains its own 20.
    engine.run_frames(10, frame_time);
    EXPECT_NEAR(a.pivot->transform().euler_angles().y, 20, 1e-3f);
    EXPECT_NEAR(b.pivot->transform().euler_angles().y, 20, 1e-3f);
}

}  // namespace
