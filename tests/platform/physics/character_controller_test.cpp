/*
 * Drives a character controller with small scripted moves and checks where its feet end up and
 * which sides it reports touching. Each test builds its surroundings, calls place() to make a
 * mover, then walk() to alternate one move with one physics step. Flags, grounding and velocity
 * describe the latest move, so they are read before another move replaces them. Expected positions
 * follow from the distance asked for, 0.05 units a frame, and from the faces of the boxes in the
 * way.
 */
#include "physics_fixture.hpp"

namespace test {
namespace {

struct Mover : PhysicsTest {
    GameObject* walker = nullptr;
    CharacterController* mover = nullptr;

    // A mover 2 high with its feet at `feet`.
    void place(Vec3 feet) {
        // A second call makes another object and points `walker` and `mover` at it. The earlier
        // one stays in the scene, so tests that call this twice use lanes 10 units apart.
        walker = &engine.create_object("walker");
        walker->transform().set_position(feet);
        mover = &walker->add_component<CharacterController>();
        // Raised by half the height, so the object's own position is at the feet and feet() needs
        // no offset.
        mover->set_center({0, 1, 0});
        mover->set_step_offset(0.3f);
        mover->set_skin_width(0.02f);
    }
    // Walks with a little gravity, as a game controller would, one frame at a time.
    void walk(Vec3 direction, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The downward part presses the mover onto the ground in every move, which keeps it
            // grounded. A zero direction therefore just lets it settle.
            mover->move(direction * 0.05f + Vec3{0, -0.1f, 0});
            steps(1);
        }
    }
    Vec3 feet() const { return walker->transform().position(); }
};

TEST_F(Mover, StandsGroundedOnTheFloor) {
    floor();
    place({0, 0.5f, 0});
    EXPECT_FALSE(mover->is_grounded());
    walk({0, 0, 0}, 10);
    EXPECT_TRUE(mover->is_grounded());
    EXPECT_NEAR(feet().y, 0, 0.05f);
    EXPECT_TRUE(has(mover->collision_flags(), CollisionFlags::below));

    // Called directly rather than through walk(), which would add the downward pull and find the
    // floor again.
    mover->move({0, 1, 0});
    EXPECT_FALSE(mover->is_grounded()) << "a move that does not touch ground clears it";
}

TEST_F(Mover, VelocityIsTheLastMoveOverItsFrameTime) {
    floor();
    place({0, 0.01f, 0});
    walk({0, 0, 0}, 3);
    mover->move({0.1f, 0, 0});
    // Only the last move counts: 0.1 units over one step, with nothing left of the three settling
    // moves.
    expect_near(mover->velocity(), {0.1f / float(step), 0, 0}, 1e-3f);
}

TEST_F(Mover, ClimbsAStepLowerThanItsStepOffsetAndStopsAtAHigherOne) {
    floor();
    // Two lanes: a step of 0.2 at x = 0 and one of 0.5 at x = 10, both starting at z = 2.
    box("low", {0, 0.1f, 3}, {2, 0.2f, 2});
    box("high", {10, 0.25f, 3}, {2, 0.5f, 2});

    place({0, 0, 0});
    // 60 frames cover 3 units, enough to pass the face at z = 2 but not to walk off the low step's
    // far edge at z = 4.
    walk({0, 0, 1}, 60);
    EXPECT_NEAR(feet().y, 0.2f, 0.05f);
    EXPECT_GT(feet().z, 2.5f);
    EXPECT_TRUE(mover->is_grounded());

    place({10, 0, 0});
    walk({0, 0, 1}, 60);
    EXPECT_NEAR(feet().y, 0, 0.05f);
    // The face is at z = 2, so a radius near 0.5 plus the 0.02 skin stops the feet at about 1.48.
    EXPECT_LT(feet().z, 1.55f) << "held at the step's face by its radius";
    EXPECT_GT(feet().z, 1.4f);
    EXPECT_TRUE(has(mover->collision_flags(), CollisionFlags::sides));
}

TEST_F(Mover, SlidesAlongAWallAtFortyFiveDegrees) {
    floor();
    GameObject& wall = box("wall", {0, 1, 3}, {8, 2, 0.5f});
    wall.transform().set_euler_angles({0, 45, 0});
    place({0, 0, 0});
    bool touched_side = false;
    // The wall's local -z side faces the mover. Half its thickness, 0.25, along this normal gives
    // a point on that face, and the dot product in the loop is then the mover's distance from it.
    const Vec3 n = wall.transform().rotation() * Vec3{0, 0, -1};
    const Vec3 face = wall.transform().position() + n * 0.25f;
    for (int i = 0; i < 100; ++i) {
        walk({0, 0, 1}, 1);
        touched_side |= has(mover->collision_flags(), CollisionFlags::sides);
        EXPECT_GT(dot(mover->world_center() - face, n), 0.45f) << "frame " << i;
    }
    EXPECT_TRUE(touched_side);
    // Pushing straight ahead turns into moving along the wall, up and to the left.
    EXPECT_LT(feet().x, -1.0f);
    // The 45 degree wall leaves half of each forward move as z and turns as much into -x.
    EXPECT_GT(feet().z, 2.0f);
    EXPECT_NEAR(feet().y, 0, 0.05f);
}

TEST_F(Mover, StopsUnderACeilingAndReportsIt) {
    floor();
    box("ceiling", {0, 3, 0}, {4, 1, 4});  // underside at 2.5
    place({0, 0, 0});
    walk({0, 0, 0}, 3);
    // The head starts at 2 under an underside at 2.5, so only 0.5 of the 2 units asked for can be
    // used.
    const CollisionFlags flags = mover->move({0, 2, 0});
    EXPECT_TRUE(has(flags, CollisionFlags::above));
    EXPECT_NEAR(feet().y, 0.5f, 0.05f);
}

TEST_F(Mover, TinyMovesAreIgnored) {
    floor();
    place({0, 0, 0});
    walk({0, 0, 0}, 3);
    const Vec3 before = feet();
    mover->set_min_move_distance(0.01f);
    mover->move({0.005f, 0, 0});
    EXPECT_EQ(feet(), before);
    // A move below the minimum still replaces the velocity, with zero.
    EXPECT_EQ(mover->velocity(), Vec3{});
}

TEST_F(Mover, IsNotBlockedByWhatItCarries) {
    floor();
    place({0, 0, 0});
    GameObject& prop = engine.create_object("prop", walker);
    // The prop spans 0.45 to 0.95 ahead of the walker, right in its way. 40 frames ask for 2
    // units, so passing 1.9 means it cost almost nothing.
    prop.transform().set_local_position({0, 1, 0.7f});
    prop.add_component<BoxCollider>().set_size({0.5f, 0.5f, 0.5f});
    walk({0, 0, 1}, 40);
    EXPECT_GT(feet().z, 1.9f);
}

TEST_F(Mover, WalksUpSlopesWithinItsLimitOnly) {
    floor();
    // Ramps rising towards +z from z = 2: 25 degrees at x = 0, 60 degrees at x = 10.
    for (auto [x, degrees] : {std::pair{0.0f, 25.0f}, std::pair{10.0f, 60.0f}}) {
        GameObject& ramp = box("ramp", {x, 0, 2}, {3, 0.2f, 20});
        ramp.transform().set_euler_angles({-degrees, 0, 0});  // pitch up: the far end rises
        // The rotation turns the ramp about its middle. Sliding it half its length of 20 along its
        // new forward puts the low end back at z = 2, so the rotation has to be set first.
        ramp.transform().set_position(Vec3{x, 0, 2} + ramp.transform().forward() * 10.0f);
    }
    place({0, 0, 0});
    walk({0, 0, 1}, 80);  // 4 units
    EXPECT_GT(feet().z, 3.0f);
    EXPECT_GT(feet().y, 0.4f) << "walked up the gentle ramp";

    place({10, 0, 0});
    walk({0, 0, 1}, 80);
    EXPECT_LT(feet().y, 0.35f) << "the steep ramp is a wall";
    EXPECT_LT(feet().z, 2.5f);
}

TEST_F(Mover, StepsOutOfWhatItWasPushedInto) {
    floor();
    place({0, -0.3f, 0});  // sunk into the floor
    walk({0, 0, 0}, 3);
    EXPECT_NEAR(feet().y, 0, 0.05f);
    EXPECT_TRUE(mover->is_grounded());

    GameObject& crate = box("crate", {2, 1, 0}, {1, 2, 1});
    crate.transform().set_position({0.6f, 1, 0});  // code drops a block half into the mover
    walk({0, 0, 0}, 3);
    // The block's center at 0.6 less half its width puts the face at 0.1, and a radius of 0.5 then
    // leaves the mover at -0.4.
    EXPECT_NEAR(feet().x, -0.4f, 0.05f) << "moved clear of the block face at x = 0.1";
    EXPECT_NEAR(feet().y, 0, 0.05f);
}

}  // namespace
}  // namespace test
