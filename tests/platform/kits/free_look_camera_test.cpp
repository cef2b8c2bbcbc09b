#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/kits/axis_provider.hpp"
#include "platform/kits/free_look_camera.hpp"
#include "platform/math/helpers.hpp"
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
    rig.set_y_axis_value(90);  // above the upper limit of 70
    EXPECT_EQ(rig.y_axis_value, 70);
    rig.set_y_axis_value(30);
    engine.frame(frame_time);
    const Vec3 look_point{10, 2, 5};
    const Vec3 camera = main_camera.transform().position();
    EXPECT_NEAR(camera.y - look_point.y, 4 * std::sin(30 * deg2rad), 1e-3f);
    EXPECT_TRUE(near(main_camera.transform().forward(), normalized(look_point - camera)));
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
