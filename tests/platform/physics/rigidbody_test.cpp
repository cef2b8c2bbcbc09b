/*
 * Sets up bodies through the fixture, steps the engine a known number of times and compares
 * positions and speeds with values worked out by hand. Control runs both ways: a step moves the
 * objects of simulated bodies, and a transform written by code reaches its body at the next step.
 * Several tests turn off gravity or angular drag so that only the effect under test is left in the
 * result.
 */
#include <cmath>

#include "physics_fixture.hpp"

namespace test {
namespace {

using Bodies = PhysicsTest;

TEST_F(Bodies, FallingBoxLandsAndRestsOnTheFloor) {
    floor();
    GameObject& crate = box("crate", {0, 3, 0}, {1, 1, 1}, true);
    // After 0.4 seconds a free fall has covered about 0.8 units, so the crate is well below 2.5
    // but still in the air.
    steps(20);
    EXPECT_LT(crate.transform().position().y, 2.5f) << "physics moves the object";
    steps(130);
    expect_near(crate.transform().position(), {0, 0.5f, 0}, 0.03f);
    EXPECT_LT(length(crate.get_component<Rigidbody>()->velocity()), 0.05f);
    EXPECT_LT(angle_between(crate.transform().rotation(), Quat::identity()), 1.0f);
}

TEST_F(Bodies, RotationsKeepTheGameHandednessThroughTheBody) {
    GameObject& o = box("spinner", {0, 0, 0}, {1, 1, 1}, true);
    auto& rb = *o.get_component<Rigidbody>();
    rb.set_use_gravity(false);
    o.transform().set_euler_angles({0, 90, 0});
    steps(1);
    // A yaw of 90 degrees turns forward, +z, into +x. The body and the object are both checked, so
    // a sign flipped on the way between them would show.
    expect_near(rb.rotation() * Vec3::forward(), {1, 0, 0}, 1e-4f);
    expect_near(o.transform().forward(), {1, 0, 0}, 1e-4f);

    // A positive spin about +y turns forward towards +x, as a positive heading does.
    o.transform().set_rotation(Quat::identity());
    // With drag the spin would slow down and fall short of the angle expected below.
    rb.set_angular_drag(0);
    rb.set_angular_velocity({0, 1, 0});
    steps(25);  // 0.5 s at 1 rad/s
    EXPECT_NEAR(o.transform().euler_angles().y, 0.5f * rad2deg, 0.5f);
    // The heading is 0.5 radians, whose sine is 0.48.
    EXPECT_GT(o.transform().forward().x, 0.4f);
}

TEST_F(Bodies, CodeThatMovesAnObjectMovesItsBody) {
    GameObject& o = box("crate", {0, 5, 0}, {1, 1, 1}, true);
    auto& rb = *o.get_component<Rigidbody>();
    rb.set_use_gravity(false);
    GameObject& parent = engine.create_object("parent");
    o.transform().set_position({3, 4, 5});
    // The body follows at the next physics step.
    expect_near(rb.position(), {0, 5, 0}, 1e-5f);
    steps(1);
    expect_near(rb.position(), {3, 4, 5}, 1e-4f);
    o.transform().set_parent(&parent.transform());
    parent.transform().set_position({10, 0, 0});
    steps(1);
    // Only the parent's transform was written, yet the child's body must follow: 3 + 10 = 13.
    expect_near(rb.position(), {13, 4, 5}, 1e-4f);
}

TEST_F(Bodies, KinematicBodyStaysWhereCodePutsIt) {
    GameObject& o = box("lift", {0, 2, 0}, {1, 1, 1}, true);
    o.get_component<Rigidbody>()->set_is_kinematic(true);
    steps(20);
    expect_near(o.transform().position(), {0, 2, 0}, 1e-5f);
    o.transform().set_position({0, 3, 0});
    steps(1);
    expect_near(o.get_component<Rigidbody>()->position(), {0, 3, 0}, 1e-5f);
}

TEST_F(Bodies, ConstraintsFreezeMotionAndTurning) {
    GameObject& o = box("crate", {0, 3, 0}, {1, 1, 1}, true);
    auto& rb = *o.get_component<Rigidbody>();
    // Gravity stays on, so the frozen y axis must withstand both the fall and the upward speed of
    // 5. The free x axis covers 1 × 0.2 seconds = 0.2.
    rb.set_constraints(RigidbodyConstraints::freeze_position_y | RigidbodyConstraints::freeze_rotation);
    rb.set_velocity({1, 5, 0});
    rb.add_torque({0, 50, 0}, ForceMode::impulse);
    steps(10);
    EXPECT_NEAR(o.transform().position().y, 3.0f, 1e-4f);
    EXPECT_GT(o.transform().position().x, 0.1f);
    EXPECT_LT(angle_between(o.transform().rotation(), Quat::identity()), 0.01f);
}

TEST_F(Bodies, ForceModesScaleWithMassOrNot) {
    struct Case {
        ForceMode mode;
        float expected_speed;  // after one step, mass 2, push of 10
    };
    // In order the speeds are 0.1, 0.2, 5 and 10: the first two act over one step of 0.02, and the
    // first and third are divided by the mass of 2.
    const Case cases[] = {
        {ForceMode::force, 10.0f / 2 * 0.02f},
        {ForceMode::acceleration, 10.0f * 0.02f},
        {ForceMode::impulse, 10.0f / 2},
        {ForceMode::velocity_change, 10.0f},
    };
    for (const Case& c : cases) {
        // A separate engine for each case keeps crates made at the same spot from touching one
        // another.
        Engine local;
        GameObject& o = local.create_object("crate");
        o.add_component<BoxCollider>();
        auto& rb = o.add_component<Rigidbody>();
        rb.set_mass(2);
        rb.set_use_gravity(false);
        rb.add_force({10, 0, 0}, c.mode);
        local.run_frames(1, 0.02);
        EXPECT_NEAR(rb.velocity().x, c.expected_speed, 1e-3f) << int(c.mode);
    }
}

TEST_F(Bodies, ExplosionPushesAwayAndWeakensWithDistanceUpToItsRadius) {
    auto make = [&](const char* name, Vec3 at) -> Rigidbody& {
        GameObject& o = ball(name, at);
        auto& rb = *o.get_component<Rigidbody>();
        rb.set_use_gravity(false);
        return rb;
    };
    Rigidbody& near = make("near", {2, 0, 0});
    Rigidbody& far = make("far", {0, 0, -6});
    Rigidbody& outside = make("outside", {12, 0, 0});
    // The arguments are strength, centre, radius, upwards modifier and mode. All three bodies get
    // the same blast, so the differences come from distance alone.
    for (Rigidbody* rb : {&near, &far, &outside}) rb->add_explosion_force(100, {0, 0, 0}, 10, 0, ForceMode::impulse);
    steps(1);
    EXPECT_GT(near.velocity().x, 0);
    EXPECT_LT(far.velocity().z, 0);
    EXPECT_GT(length(near.velocity()), length(far.velocity()));
    EXPECT_GT(length(far.velocity()), 0);
    // At 12 units the body is beyond the radius of 10 and gets no push at all, so the comparison
    // is exact.
    EXPECT_EQ(length(outside.velocity()), 0);
    // Linear fall-off: 100 × (1 − 2/10) for a unit mass.
    EXPECT_NEAR(length(near.velocity()), 80, 0.5f);

    // The upwards modifier lowers the point the push comes from, so a body level with it rises.
    Rigidbody& lifted = make("lifted", {30, 0, 0});
    // The body is 3 to the side of the centre, and the modifier lowers the source by 3. The push
    // therefore points along (3, 3, 0), giving equal speeds sideways and upwards.
    lifted.add_explosion_force(100, {27, 0, 0}, 10, 3, ForceMode::impulse);
    steps(1);
    EXPECT_GT(lifted.velocity().y, 0);
    EXPECT_NEAR(lifted.velocity().y, lifted.velocity().x, 0.5f);
}

TEST_F(Bodies, MaximumAngularVelocityCapsTheSpin) {
    struct Spinner : Component {
        Rigidbody* rb = nullptr;
        // The torque is applied again on every step and is far more than either cap needs, so the
        // cap alone decides the final spin.
        void fixed_update() override { rb->add_relative_torque({0, 500, 0}); }
    };
    GameObject& o = box("wheel", {0, 0, 0}, {1, 1, 1}, true);
    auto& rb = *o.get_component<Rigidbody>();
    rb.set_use_gravity(false);
    rb.set_angular_drag(0);
    o.add_component<Spinner>().rb = &rb;
    rb.set_max_angular_velocity(3);
    steps(50);
    EXPECT_NEAR(rb.angular_velocity().y, 3, 1e-3f);
    // Zero is a real limit and does not mean unlimited; the torque is still being applied during
    // this step.
    rb.set_max_angular_velocity(0);
    steps(1);
    EXPECT_NEAR(length(rb.angular_velocity()), 0, 1e-4f) << "a cap of 0 holds the body still";
    rb.set_max_angular_velocity(20);
    steps(100);
    EXPECT_NEAR(rb.angular_velocity().y, 20, 1e-3f);
}

TEST_F(Bodies, SpawnedCopyGetsItsOwnBody) {
    floor();
    GameObject& original = box("crate", {0, 1, 0}, {1, 1, 1}, true);
    original.get_component<Rigidbody>()->set_mass(3);
    const std::size_t before = world().body_count();
    GameObject& copy = engine.instantiate(original, Vec3{5, 4, 0}, Quat::identity());
    // The copy's body must be in the world as soon as instantiate returns, before any step.
    EXPECT_EQ(world().body_count(), before + 1);
    EXPECT_FLOAT_EQ(copy.get_component<Rigidbody>()->mass(), 3);
    steps(100);
    // The copy starts 5 units to the side, so it lands on the floor and not on the original.
    expect_near(copy.transform().position(), {5, 0.5f, 0}, 0.03f);
    expect_near(original.transform().position(), {0, 0.5f, 0}, 0.03f);
}

TEST_F(Bodies, NothingMovesWhileTimeStands) {
    GameObject& o = box("crate", {0, 3, 0}, {1, 1, 1}, true);
    engine.time().set_time_scale(0);
    // Frames still run, but with a time scale of 0 no game time passes, so gravity must not move
    // the crate.
    steps(30);
    EXPECT_FLOAT_EQ(o.transform().position().y, 3);
}

TEST_F(Bodies, KinematicMovePositionTravelsAndPushesWhileSettingThePositionJumps) {
    floor();
    GameObject& paddle = box("paddle", {0, 0.5f, 0}, {0.5f, 1, 2}, true);
    auto& rb = *paddle.get_component<Rigidbody>();
    rb.set_is_kinematic(true);
    GameObject& crate = box("crate", {1, 0.5f, 0}, {1, 1, 1}, true);
    steps(5);
    for (int i = 1; i <= 10; ++i) {
        // Each call asks for 0.1 further within one step of 0.02, a speed of 5. The paddle's face
        // starts 0.25 from the crate, so it makes contact during the third step and pushes from
        // then on.
        rb.move_position({0.1f * float(i), 0.5f, 0});
        steps(1);
    }
    EXPECT_NEAR(paddle.transform().position().x, 1.0f, 1e-4f);
    EXPECT_GT(crate.get_component<Rigidbody>()->velocity().x, 2.0f) << "pushed at the paddle's speed";

    GameObject& other = box("other", {-5, 0.5f, 0}, {1, 1, 1}, true);
    steps(5);
    // The paddle's right face lands at -5.35, 0.15 inside the box whose left face is at -5.5. Were
    // the jump from x 1 treated as travel, it would mean a speed of 6.6 / 0.02 = 330 and throw the
    // box away.
    paddle.transform().set_position({-5.6f, 0.5f, 0});  // a little into the box
    steps(1);
    EXPECT_LT(length(other.get_component<Rigidbody>()->velocity()), 1.0f) << "a jump carries no speed";
}

}  // namespace
}  // namespace test
