// Waypoint movers: the reset, when a waypoint counts as reached, routes of one waypoint, and the
// turn towards a waypoint's orientation close to it.
#include <gtest/gtest.h>

#include "game/enemies/Waypoints.hpp"
#include "game/level_stage.hpp"

namespace {

using namespace platform;

// Shared by all tests here: one mover object with a child that serves as its Damageobj. A test
// calls make() first, since `mover` is null until then, and moves time on with engine.frame().
struct WaypointsTest : ::testing::Test {
    Engine engine;
    GameObject& mover_object = engine.create_object("Route");
    GameObject& damage = engine.create_object("Jet", &mover_object);
    Waypoints* mover = nullptr;
    std::vector<Vec3> points;

    // Built inactive, then switched on with its fields set, as the scene does.
    Waypoints& make(std::vector<Vec3> at, float speed, float radius = 1, int current = 0, float heading = 90) {
        points = at;
        mover_object.set_active(false);
        mover = &mover_object.add_component<Waypoints>();
        for (Vec3 p : at) {
            // Waypoints get no parent, so they stay put while the mover object travels.
            GameObject& w = engine.create_object("Waypoint");
            w.transform().set_position(p);
            w.transform().set_euler_angles({0, heading, 0});
            mover->waypoints.emplace_back(&w);
        }
        mover->Damageobj = &damage;
        mover->speed = speed;
        mover->WPradius = radius;
        mover->current = current;
        // Off before the mover is switched on, so a test that finds it active knows the reset did
        // it.
        damage.set_active(false);
        mover_object.set_active(true);
        return *mover;
    }
    Vec3 position() const { return mover_object.transform().position(); }
};

TEST_F(WaypointsTest, TheResetPutsItOnTheFirstWaypointButKeepsCurrent) {
    make({{0, 0, 0}, {10, 0, 0}, {0, 0, 10}}, 4, 1, 2);
    EXPECT_EQ(position(), Vec3::zero());
    EXPECT_TRUE(damage.active_self());
    EXPECT_EQ(mover->current, 2);
    // 4 units per second for 0.25 s is 1 unit, from the origin towards (0, 0, 10). The remaining 9
    // units are far outside the radius of 1, so current stays 2.
    engine.frame(0.25);
    EXPECT_EQ(mover->current, 2);
    EXPECT_LT(distance(position(), Vec3{0, 0, 1}), 1e-5f) << "flies towards waypoint 2";

    // Undo both effects of the reset, so the direct call has to produce them again.
    mover_object.transform().set_position({5, 5, 5});
    damage.set_active(false);
    mover->Setatzero();
    EXPECT_EQ(position(), Vec3::zero());
    EXPECT_TRUE(damage.active_self());
    EXPECT_EQ(mover->current, 2);
}

TEST_F(WaypointsTest, AWaypointIsLeftOnTheFrameAfterItWasReached) {
    make({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 10);
    // 2.5 units per frame of 0.25 s.
    engine.frame(0.25);
    EXPECT_EQ(mover->current, 1) << "it starts within reach of waypoint 0";
    // Three more steps go from 2.5 to 5, 7.5 and 10. Reach is tested before the move, so arriving
    // at 10 does not yet change current.
    for (int f = 0; f < 3; ++f) engine.frame(0.25);
    EXPECT_EQ(position(), (Vec3{10, 0, 0}));
    EXPECT_EQ(mover->current, 1);
    engine.frame(0.25);
    EXPECT_EQ(mover->current, 2);
    EXPECT_LT(distance(position(), Vec3{10, 0, 2.5f}), 1e-5f);
    // z goes 5, 7.5, 10; the fourth frame finds waypoint 2 reached and wraps the index to 0, and
    // the fifth flies on.
    for (int f = 0; f < 5; ++f) engine.frame(0.25);
    EXPECT_EQ(mover->current, 0) << "the loop closes after the last waypoint";
}

TEST_F(WaypointsTest, TurnsToTheWaypointsOrientationOnlyWithinFiveUnits) {
    make({{0, 0, 0}, {10, 0, 0}}, 10, 1, 0, 90);
    mover_object.transform().set_rotation(Quat::identity());
    engine.frame(0.25);  // at 2.5: 7.5 from waypoint 1
    engine.frame(0.25);  // at 5.0: exactly 5 away
    // A quaternion and its negative are the same rotation, hence the absolute value: 1 means not
    // turned at all.
    EXPECT_NEAR(std::abs(dot(mover_object.transform().rotation(), Quat::identity())), 1.0f, 1e-6f);
    engine.frame(0.25);  // at 7.5: the blend factor 2.5 is held at 1
    EXPECT_NEAR(mover_object.transform().euler_angles().y, 90.0f, 1e-3f);
}

TEST_F(WaypointsTest, ARouteOfOneWaypointReachesItAndStays) {
    make({{3, 4, 5}}, 6);
    for (int f = 0; f < 20; ++f) {
        engine.frame(0.25);
        EXPECT_EQ(mover->current, 0);
        EXPECT_EQ(position(), (Vec3{3, 4, 5}));
    }
}

TEST_F(WaypointsTest, ARadiusOfZeroOrLessNeverCountsAWaypointAsReached) {
    for (float radius : {0.0f, -1.0f}) {
        SCOPED_TRACE(radius);
        make({{0, 0, 0}, {10, 0, 0}}, 6, radius);
        // 20 frames at 6 units per second would cover 30 units, enough to show a mover that had
        // left for waypoint 1.
        for (int f = 0; f < 20; ++f) engine.frame(0.25);
        EXPECT_EQ(mover->current, 0);
        EXPECT_EQ(position(), Vec3::zero()) << "stops on its first target point";
        // Both passes use the same mover object, so the old component has to go before make() adds
        // the next, or two movers would drive it.
        mover_object.set_active(false);
        engine.destroy(*mover);
        engine.frame(0.25);
    }
}

}  // namespace
