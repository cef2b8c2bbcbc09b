#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/kits/axis_provider.hpp"
#include "platform/input/input_system.hpp"
#include "platform/kits/free_look_camera.hpp"
#include "platform/math/helpers.hpp"
#include "platform/physics/collider.hpp"
#include "platform/runtime/engine.hpp"

using namespace platform;
using platform::kits::AxisProvider;
using platform::kits::FreeLookCamera;

namespace {

constexpr double frame_time = 1.0 / 60.0;

testing::AssertionResult near(Vec3 a, Vec3 b, float tol = 1e-3f) {
    if (distance(a, b) <= tol) return testing::AssertionSuccess();
    return testing::AssertionFailure() << fmt::format("{} vs {}", a, b);
}

struct Rig : ::testing::Test {
    Engine engine;
    GameObject& player = engine.create_object("Player");
    GameObject& main_camera = engine.create_object("Main Camera");
    FreeLookCamera& rig = engine.create_object("FreeLook").add_component<FreeLookCamera>();

    void SetUp() override {
        AxisProvider::reset();
        player.transform().set_position({10, 0, 5});
        rig.follow = &player;
        rig.camera = &main_camera;
        rig.distance = 4;
        rig.height = 2;
        rig.y_axis_value = 0;
    }
    void TearDown() override { AxisProvider::reset(); }
};

TEST_F(Rig, TheHorizontalAxisValueIsTheCamerasHeading) {
    const struct {
        float heading;
        Vec3 offset;  // of the camera from the look point
    } cases[] = {{0, {0, 0, -4}}, {90, {-4, 0, 0}}, {-90, {4, 0, 0}}, {180, {0, 0, 4}}};
    for (const auto& c : cases) {
        rig.set_x_axis_value(c.heading);
        engine.frame(frame_time);
        EXPECT_EQ(rig.x_axis_value(), c.heading);  // no input: kept exactly as set
        EXPECT_TRUE(near(main_camera.transform().position(), Vec3{10, 2, 5} + c.offset)) << c.heading;
        EXPECT_NEAR(delta_angle(main_camera.transform().euler_angles().y, c.heading), 0, 1e-3f);
    }
}

TEST_F(Rig, ElevationLooksDownOnTheTargetWithinItsLimits) {
    rig.set_y_axis_value(90);  // above the upper limit of 60
    EXPECT_EQ(rig.y_axis_value, 60);
    rig.set_y_axis_value(30);
    engine.frame(frame_time);
    const Vec3 look_point{10, 2, 5};
    const Vec3 camera = main_camera.transform().position();
    EXPECT_NEAR(camera.y - look_point.y, 4 * std::sin(30 * deg2rad), 1e-3f);
    EXPECT_TRUE(near(main_camera.transform().forward(), normalized(look_point - camera)));
}

TEST_F(Rig, SceneLimitsStayWithinTheRigsOwnAndInOrder) {
    const struct {
        float min, max;
        float lowest, highest;
    } cases[] = {
        {-20, 60, -20, 60},
        {-90, 90, FreeLookCamera::lowest_elevation, FreeLookCamera::highest_elevation},  // upside down, top-down
        {50, 10, 10, 50},                                                                // the wrong way round
        {std::nanf(""), 40, FreeLookCamera::lowest_elevation, 40},
    };
    for (const auto& c : cases) {
        rig.y_axis_min = c.min;
        rig.y_axis_max = c.max;
        EXPECT_EQ(rig.lowest(), c.lowest) << c.min << " … " << c.max;
        EXPECT_EQ(rig.highest(), c.highest) << c.min << " … " << c.max;
    }
}

// Whatever the pointer or a stick does, and however the scene set the limits, the camera's pitch
// stays between them: never above the target looking straight down, never upside down.
TEST_F(Rig, PitchStaysWithinItsLimitsUnderAnyInput) {
    float mouse_y = 0;
    AxisProvider::set([&](std::string_view axis) { return axis == "Mouse Y" ? mouse_y : 0.0f; });
    auto& input = input::InputSystem::of(engine);
    const struct {
        const char* what;
        float mouse;     // "Mouse Y" each frame
        Vec2 stick;      // right stick
        float min, max;  // scene limits
    } cases[] = {
        {"the pointer flung up", 5000, {}, -20, 60},
        {"the pointer flung down", -5000, {}, -20, 60},
        {"the stick held up", 0, {0, 1}, -20, 60},
        {"the stick held down", 0, {0, -1}, -20, 60},
        {"both down past limits that allow top-down", -100, {0.3f, -1}, -90, 90},
        {"both up past limits that allow upside down", 100, {-0.3f, 1}, -180, 180},
    };
    for (const auto& c : cases) {
        rig.y_axis_min = c.min;
        rig.y_axis_max = c.max;
        mouse_y = c.mouse;
        input.gamepad_stick(0, "rightStick", c.stick);
        for (int frame = 0; frame < 240; ++frame) {
            engine.frame(frame_time);
            const float pitch = delta_angle(0, main_camera.transform().euler_angles().x);
            ASSERT_GE(pitch, rig.lowest() - 1e-3f) << c.what << ", frame " << frame;
            ASSERT_LE(pitch, rig.highest() + 1e-3f) << c.what << ", frame " << frame;
            ASSERT_NEAR(main_camera.transform().euler_angles().z, 0, 1e-3f) << c.what;  // never rolled over
        }
        EXPECT_TRUE(rig.y_axis_value == rig.lowest() || rig.y_axis_value == rig.highest()) << c.what;
    }
}

TEST_F(Rig, TheRightStickTurnsTheRigAtItsSpeed) {
    auto& input = input::InputSystem::of(engine);
    rig.y_axis_value = 20;
    input.gamepad_stick(0, "rightStick", {1, 0});
    engine.run_frames(30, frame_time);  // half a second at 180 degrees per second
    EXPECT_NEAR(rig.x_axis_value(), 90, 1);
    input.gamepad_stick(0, "rightStick", {0, 1});  // up tilts the view up: the camera comes down
    engine.run_frames(6, frame_time);
    EXPECT_NEAR(rig.y_axis_value, 20 - 90 * 6 * frame_time, 1);
}

TEST_F(Rig, TurningSpeedsStayInASensibleRange) {
    float mouse_x = 1;
    AxisProvider::set([&](std::string_view axis) { return axis == "Mouse X" ? mouse_x : 0.0f; });
    const struct {
        float speed;
        float degrees_per_second;
    } cases[] = {
        {300, 300},
        {0, FreeLookCamera::slowest_turn},   // a rig that cannot turn is a typo
        {1e7f, FreeLookCamera::fastest_turn},
        {-200, 200},  // turning the other way is invert_x's business
        {std::nanf(""), 300},
    };
    for (const auto& c : cases) {
        rig.set_x_axis_value(0);
        rig.x_axis_speed = c.speed;
        engine.run_frames(6, frame_time);
        EXPECT_NEAR(rig.x_axis_value(), c.degrees_per_second * 6 * frame_time, 0.01f) << c.speed;
    }
    // A pointer that jumps across the screen in one frame turns the view by 45 degrees at most.
    rig.x_axis_speed = 300;
    rig.set_x_axis_value(0);
    mouse_x = 10000;
    engine.frame(frame_time);
    EXPECT_EQ(rig.x_axis_value(), 45);
}

struct RigInScenery : Rig {
    GameObject& add_box(const char* name, Vec3 position, Vec3 size) {
        GameObject& box = engine.create_object(name);
        box.transform().set_position(position);
        box.add_component<physics::BoxCollider>().set_size(size);
        return box;
    }
    Vec3 look_point() const { return player.transform().position() + Vec3{0, rig.height, 0}; }
    void expect_looking_at_the_target() {
        const Vec3 camera = main_camera.transform().position();
        EXPECT_TRUE(near(main_camera.transform().forward(), normalized(look_point() - camera)));
    }
};

TEST_F(RigInScenery, AWallBetweenTargetAndCameraPullsTheCameraInFrontOfIt) {
    // The camera would stand 4 behind the look point (z = 1); a wall stands 2 behind it.
    add_box("Wall", {10, 2, 3}, {6, 6, 0.2f});
    engine.frame(frame_time);
    const Vec3 camera = main_camera.transform().position();
    EXPECT_GT(camera.z, 3.1f);
    EXPECT_NEAR(camera.z, 3.1f + rig.clearance, 0.05f);
    expect_looking_at_the_target();

    rig.obstacle_layers = 0;  // a wall on no obstacle layer is looked through
    engine.frame(frame_time);
    EXPECT_TRUE(near(main_camera.transform().position(), {10, 2, 1}));
}

TEST_F(RigInScenery, TheCameraNeverSinksBelowTheGround) {
    add_box("Ground", {0, -0.5f, 0}, {200, 1, 200});  // its top at y = 0
    rig.height = 0.5f;
    rig.y_axis_min = -30;
    rig.set_y_axis_value(-30);  // 4 away at 30 degrees below the look point: 1.5 under the ground
    engine.frame(frame_time);
    const Vec3 camera = main_camera.transform().position();
    EXPECT_GE(camera.y, rig.clearance - 1e-3f);
    EXPECT_LE(distance(camera, look_point()), 4 + 1e-3f);
    expect_looking_at_the_target();
}

TEST_F(Rig, LookAxesComeFromTheReplaceableProvider) {
    std::string asked;
    AxisProvider::set_engine_axes([](std::string_view) { return 0.0f; });
    AxisProvider::set([&](std::string_view axis) {
        asked += std::string(axis) + ";";
        return axis == "Mouse X" ? 0.5f : 1.0f;
    });
    rig.y_axis_value = 20;
    engine.run_frames(60, frame_time);
    // Half speed for a second: 150 degrees; the vertical axis pushed up lowers the camera to its limit.
    EXPECT_NEAR(rig.x_axis_value(), 150, 0.01f);
    EXPECT_EQ(rig.y_axis_value, rig.y_axis_min);
    EXPECT_EQ(asked.substr(0, 16), "Mouse X;Mouse Y;");

    engine.run_frames(40, frame_time);  // past 180: wraps into -180 … 180
    EXPECT_NEAR(rig.x_axis_value(), -110, 0.01f);

    AxisProvider::set(nullptr);  // back to the engine's axes, all at rest
    engine.frame(frame_time);
    EXPECT_NEAR(rig.x_axis_value(), -110, 0.01f);
}

TEST_F(Rig, AProviderInstalledForAComponentGoesAwayWithIt) {
    GameObject& feeder = engine.create_object("Feeder");
    auto& owner = feeder.add_component<FreeLookCamera>();  // any component will do
    AxisProvider::set_engine_axes([](std::string_view) { return 0.25f; });
    AxisProvider::set_for(owner, [](std::string_view) { return 1.0f; });
    EXPECT_EQ(AxisProvider::get_axis("Mouse X"), 1.0f);
    engine.destroy(feeder);
    engine.frame(frame_time);
    EXPECT_FALSE(AxisProvider::is_replaced());
    EXPECT_EQ(AxisProvider::get_axis("Mouse X"), 0.25f);
}

TEST_F(Rig, ProviderFaultsReadAsRest) {
    AxisProvider::set([](std::string_view) { return std::nanf(""); });
    rig.set_x_axis_value(45);
    engine.frame(frame_time);
    EXPECT_EQ(rig.x_axis_value(), 45);
    EXPECT_EQ(AxisProvider::get_axis("Anything"), 0);
}

TEST_F(Rig, WithoutATargetNothingMoves) {
    rig.follow = nullptr;
    main_camera.transform().set_position({1, 2, 3});
    engine.frame(frame_time);
    EXPECT_EQ(main_camera.transform().position(), (Vec3{1, 2, 3}));
}

}  // namespace
