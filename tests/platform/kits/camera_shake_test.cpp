// The camera's shake from explosions: how hard by distance, how long, and that the rig carries it
// on top of its own pose without being pulled off course.
#include <gtest/gtest.h>

#include "platform/kits/axis_provider.hpp"
#include "platform/kits/camera_shake.hpp"
#include "platform/kits/free_look_camera.hpp"
#include "platform/math/helpers.hpp"
#include "platform/runtime/engine.hpp"

using namespace platform;
using platform::kits::CameraShake;
using platform::kits::CameraShakeSource;
using platform::kits::FreeLookCamera;

namespace {

constexpr double frame_time = 1.0 / 60.0;

// The rig holds the camera around a player at the origin, 4 away and 2 up, so the shake is the
// only thing that can move it. The engine is declared first because the other members are
// references to objects it creates.
struct ShakeTest : ::testing::Test {
    Engine engine;
    GameObject& player = engine.create_object("Player");
    GameObject& camera = engine.create_object("Main Camera");
    CameraShake& shake = camera.add_component<CameraShake>();
    FreeLookCamera& rig = engine.create_object("FreeLook").add_component<FreeLookCamera>();

    void SetUp() override {
        kits::AxisProvider::reset();
        rig.follow = &player;
        rig.camera = &camera;
        rig.distance = 4;
        rig.height = 2;
        rig.y_axis_value = 0;
        // One frame lets the rig place the camera, so a test may read the camera's position as its
        // resting pose straight away.
        engine.frame(frame_time);
    }
    void TearDown() override { kits::AxisProvider::reset(); }

    void blast(Vec3 at, float strength = 1, float reach = 30) {
        GameObject& o = engine.create_object("Explosion");
        o.transform().set_position(at);
        auto& source = o.add_component<CameraShakeSource>();
        source.strength = strength;
        source.reach = reach;
    }

    // Sixty frames make one second, which has to outlast the shake's duration for the tests that
    // start again from rest.
    void settle() {
        for (int i = 0; i < 60; ++i) engine.frame(frame_time);
    }
};

TEST_F(ShakeTest, StrengthFallsOffWithDistanceAndNothingBeyondReach) {
    // With a reach of 30 the strength falls in a straight line, 1 - away / 30: 15 away gives 0.5
    // and 27 away gives 0.1. At 31 it is zero, not negative.
    const struct {
        float away;
        float strength;
    } cases[] = {{0, 1}, {15, 0.5f}, {27, 0.1f}, {31, 0}};
    for (const auto& c : cases) {
        settle();
        ASSERT_EQ(shake.strength(), 0);
        blast(camera.transform().position() + Vec3{c.away, 0, 0});
        EXPECT_NEAR(shake.strength(), c.strength, 1e-4f) << c.away;
    }
}

TEST_F(ShakeTest, AWeakJoltNeverCutsAStrongOneShortAndADisabledShakeStaysStill) {
    blast(camera.transform().position());
    // At 25 of 30 this blast alone would give about 0.17. The strength must stay at exactly 1, so
    // the jolts are neither summed nor replaced by the latest.
    blast(camera.transform().position() + Vec3{25, 0, 0});
    EXPECT_EQ(shake.strength(), 1);
    settle();
    shake.set_enabled(false);
    blast(camera.transform().position());
    EXPECT_EQ(shake.strength(), 0);
}

TEST_F(ShakeTest, RigCarriesTheShakeOnTopOfItsPoseAndItDiesAwayWithinItsDuration) {
    const Vec3 still = camera.transform().position();
    blast(still);
    float most = 0;
    int frames = 0;
    // The limit of 120 frames ends the loop even if the shake never dies away; the duration check
    // below then reports it.
    for (; frames < 120 && (frames == 0 || shake.strength() > 0); ++frames) {
        engine.frame(frame_time);
        most = std::max(most, distance(camera.transform().position(), still));
        EXPECT_LE(distance(camera.transform().position(), still), shake.amplitude * 1.3f);
    }
    EXPECT_GT(most, 0.05f) << "the camera shook";
    EXPECT_LE(frames * frame_time, shake.duration + 2 * frame_time);
    engine.frame(frame_time);
    EXPECT_LT(distance(camera.transform().position(), still), 1e-4f) << "back exactly where the rig holds it";
}

}  // namespace
