/*
 * Checks rotations against hand-worked vectors and against each other. The table-driven tests
 * build a rotation with one of the Quat factories and compare either the vector it produces,
 * through near, or the rotation itself, through same_rotation, which accepts q and -q alike.
 * Angles are in degrees throughout. The axis directions and the rotation order fixed by the first
 * test are the ground on which the later ones stand.
 */
#include "platform/math/quaternion.hpp"

#include <gtest/gtest.h>

#include "near.hpp"

using namespace platform;
using math_test::near;
using math_test::same_rotation;

namespace {

// For {30, 90, 0} the pitch first takes (0, 0, 1) to (0, -0.5, 0.866), then the heading swings +z
// onto +x, giving (0.866, -0.5, 0). With the order reversed, the nose would already lie along the
// pitch axis and stay level.
TEST(QuatEuler, FacingConventions) {
    struct Case { Vec3 euler; Vec3 input, expected; };
    const Case cases[] = {
        {{0, 0, 0}, Vec3::forward(), {0, 0, 1}},
        {{0, 90, 0}, Vec3::forward(), {1, 0, 0}},     // heading 90 faces +x
        {{0, -90, 0}, Vec3::forward(), {-1, 0, 0}},
        {{0, 180, 0}, Vec3::forward(), {0, 0, -1}},
        {{90, 0, 0}, Vec3::forward(), {0, -1, 0}},    // pitch +90: nose down
        {{-90, 0, 0}, Vec3::forward(), {0, 1, 0}},
        {{0, 0, 90}, Vec3::up(), {-1, 0, 0}},         // roll about +z
        // Order: pitch happens before heading, so the pitched nose swings round with heading.
        {{30, 90, 0}, Vec3::forward(), {0.8660254f, -0.5f, 0}},
        // Order: roll happens before pitch.
        {{90, 0, 90}, Vec3::right(), {0, 0, 1}},
        {{0, 90, 90}, Vec3::right(), {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("euler {} applied to {}", c.euler, c.input));
        EXPECT_TRUE(near(Quat::euler(c.euler) * c.input, c.expected));
    }
    // The right-hand factor acts first, so this product reads roll, pitch, heading, the same order
    // that a single euler call must use.
    EXPECT_TRUE(same_rotation(Quat::euler({20, 30, 40}), Quat::euler({0, 30, 0}) * Quat::euler({20, 0, 0}) *
                                                          Quat::euler({0, 0, 40}), 1e-3f));
}

// The cases cover the choice of angles as well as the turn. Pitch 100 tips the nose to (0, -0.985,
// -0.174); pitch 80 with heading 180 points it the same way, and roll 180 puts the up side right
// again.
TEST(QuatEuler, AnglesReadBackInFullTurn) {
    struct Case { Vec3 in, out; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, 45, 0}, {330, 45, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 450, 0}, {0, 90, 0}},
        {{350, 200, 5}, {350, 200, 5}},
        {{45, 359.5f, 270}, {45, 359.5f, 270}},
        {{100, 0, 0}, {80, 180, 180}},   // pitch past vertical reads back as the same turn flipped
        {{90, 30, 0}, {90, 30, 0}},      // straight down: heading survives
        {{270, 123, 0}, {270, 123, 0}},  // straight up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("euler {}", c.in));
        const Quat q = Quat::euler(c.in);
        const Vec3 e = q.euler_angles();
        // Read-back angles lie in the half-open range 0 to 360, so an input of -30 returns as 330
        // and 450 returns as 90.
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        EXPECT_TRUE(near(e, c.out, 0.05f));
        EXPECT_TRUE(same_rotation(Quat::euler(e), q));
    }
    // Tiny negative angles must wrap below 360, not onto it.
    const Vec3 e = Quat::euler({0, -1e-5f, 0}).euler_angles();
    // Floats just below 360 are about 3e-5 apart, so adding 360 to -1e-5 rounds to exactly 360. A
    // plain wrap by addition would therefore fail here.
    EXPECT_LT(e.y, 360.0f);
}

// Pitch stops at 80 either way because at 90 heading and roll turn about the same line and can't
// be told apart in general. Roll has no check of its own, but the whole-rotation comparison covers
// it.
TEST(QuatEuler, RoundTripsOverAGrid) {
    for (float p = -80; p <= 80; p += 20) {
        for (float h = -170; h <= 190; h += 40) {
            for (float r = -170; r <= 190; r += 60) {
                const Quat q = Quat::euler({p, h, r});
                const Vec3 e = q.euler_angles();
                ASSERT_TRUE(same_rotation(Quat::euler(e), q)) << fmt::format("({}, {}, {})", p, h, r);
                // Compared as a wrapped difference because a heading of -170 reads back as 190.
                ASSERT_NEAR(delta_angle(e.y, h), 0.0f, 0.01f);
                ASSERT_NEAR(delta_angle(e.x, p), 0.0f, 0.01f);
            }
        }
    }
}

TEST(Quat, AngleAxisAndAlgebra) {
    const Quat h90 = Quat::angle_axis(90, Vec3::up());
    EXPECT_TRUE(same_rotation(h90, Quat::euler({0, 90, 0}), 1e-3f));
    // The axis has length 5, so the factory has to normalise it; only its direction may count.
    EXPECT_TRUE(same_rotation(Quat::angle_axis(90, {5, 0, 0}), Quat::euler({90, 0, 0}), 1e-3f));
    // A zero axis has no direction to turn about, so any angle collapses to the identity.
    EXPECT_EQ(Quat::angle_axis(45, Vec3::zero()), Quat::identity());

    const Quat q = Quat::euler({12, 250, -33});
    EXPECT_TRUE(same_rotation(q * inverse(q), Quat::identity(), 1e-3f));
    EXPECT_TRUE(same_rotation(q.inverse() * q, Quat::identity(), 1e-3f));
    const Vec3 v{1, 2, 3};
    EXPECT_TRUE(near(inverse(q) * (q * v), v));
    // Composition applies the right-hand rotation first.
    EXPECT_TRUE(near((h90 * Quat::euler({90, 0, 0})) * Vec3::forward(), h90 * (Quat::euler({90, 0, 0}) * Vec3::forward())));

    EXPECT_NEAR(angle_between(Quat::identity(), h90), 90.0f, 1e-3f);
    // The short way round counts: 10 and 350 are 20 degrees apart through zero, not 340.
    EXPECT_NEAR(angle_between(Quat::euler({0, 10, 0}), Quat::euler({0, 350, 0})), 20.0f, 1e-3f);
    EXPECT_NEAR(angle_between(q, q), 0.0f, 1e-2f);
    // The cosine of half this angle rounds to 1 in a float, so an arccosine of the plain dot
    // product would report 0 and miss the tolerance.
    EXPECT_NEAR(angle_between(Quat::identity(), Quat::angle_axis(0.01f, Vec3::up())), 0.01f, 1e-3f);

    const Quat n = normalized(Quat{0, 2, 0, 2});
    EXPECT_NEAR(dot(n, n), 1.0f, 1e-6f);
    // A zero quaternion can't be divided by its length, so the identity stands in for it.
    EXPECT_EQ(normalized(Quat{0, 0, 0, 0}), Quat::identity());
}

TEST(Quat, LookRotation) {
    struct Case { Vec3 forward, up; };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}, {{1, -1, 2}, {0, 1, 0}},
        {{0, 0, 1}, {1, 1, 0}},  {{-3, 0.5f, -1}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("look {} up {}", c.forward, c.up));
        const Quat q = Quat::look_rotation(c.forward, c.up);
        EXPECT_TRUE(near(q * Vec3::forward(), normalized(c.forward)));
        const Vec3 up = q * Vec3::up();
        // The requested up is a hint: {1, -1, 2} isn't perpendicular to {0, 1, 0}, so the
        // resulting up leans until it is square to forward.
        EXPECT_NEAR(dot(up, normalized(c.forward)), 0.0f, 1e-5f);
        EXPECT_GE(dot(up, c.up), 0.0f);  // up stays on the requested side
        // Right is up x forward (left-handed).
        EXPECT_TRUE(near(q * Vec3::right(), cross(up, q * Vec3::forward())));
    }
    EXPECT_TRUE(same_rotation(Quat::look_rotation({1, 0, 0}), Quat::euler({0, 90, 0}), 1e-3f));
    // One down for one ahead is a 45-degree slope, and nose down is positive pitch. The direction
    // needn't be unit length.
    EXPECT_TRUE(same_rotation(Quat::look_rotation({0, -1, 1}), Quat::euler({45, 0, 0}), 1e-3f));
    EXPECT_EQ(Quat::look_rotation(Vec3::zero()), Quat::identity());
    // Straight up with the default up: still a valid turn onto it.
    EXPECT_TRUE(near(Quat::look_rotation({0, 3, 0}) * Vec3::forward(), Vec3::up()));
}

// For opposite vectors the cross product is zero and many half turns fit, so the test checks where
// the vector lands and leaves the axis open.
TEST(Quat, FromTo) {
    struct Case { Vec3 from, to; };
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}}, {{1, 2, 3}, {-2, 0.5f, 1}}, {{0, 0, 1}, {0, 0, 1}},
        {{0, 0, 1}, {0, 0, -4}},  // opposite
        {{1, 0, 0}, {-1, 0, 0}},  // opposite along the fallback axis
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("from {} to {}", c.from, c.to));
        const Quat q = Quat::from_to(c.from, c.to);
        EXPECT_TRUE(near(q * normalized(c.from), normalized(c.to)));
        EXPECT_NEAR(dot(q, q), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(angle_between(Quat::identity(), Quat::from_to({0, 0, 1}, {0, 1, 1})), 45.0f, 1e-3f);
}

// At t = 0.25 the turn must be 30 degrees. Blending the components and normalising would give
// about 27.8, well outside the tolerance.
TEST(Quat, SlerpKeepsConstantSpeed) {
    const Quat a = Quat::euler({0, 0, 0});
    const Quat b = Quat::euler({0, 120, 0});
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        EXPECT_NEAR(angle_between(a, slerp(a, b, t)), 120.0f * t, 1e-3f);
    }
    // A t above 1 stops at b instead of carrying on to 240 degrees.
    EXPECT_TRUE(same_rotation(slerp(a, b, 2.0f), b));
}

}  // namespace
