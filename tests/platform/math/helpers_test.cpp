/*
 * Checks the maths helpers for angles, vectors, interpolation, smoothing, rotations and saturating
 * addition. Many tests loop over a table of cases and trace the inputs, so a failure names its
 * row. The smoothing tests also run many steps in a row, because smooth_damp keeps its state in a
 * velocity the caller passes back in, and single steps would not show drift, overshoot or a broken
 * speed limit.
 */
#include "platform/math/helpers.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "near.hpp"

using namespace platform;
using math_test::near;

namespace {

// Passed as the maximum speed, it leaves the smoothing unlimited.
constexpr float inf = std::numeric_limits<float>::infinity();

// The result is target minus current, shifted by whole turns: 10 - 350 = -340 becomes 20, and 181
// becomes -179. Exactly half a turn comes out as +180 whichever sign went in.
TEST(DeltaAngle, WrapsIntoHalfTurn) {
    struct Case { float current, target, expected; };
    const Case cases[] = {
        {350, 10, 20},    {10, 350, -20},   {0, 180, 180},  {180, 0, 180},  // +180 boundary kept
        {0, -180, 180},   {0, 181, -179},   {0, -540, 180}, {0, 540, 180},
        {0, 720, 0},      {90, -270, 0},    {-30, 30, 60},  {0, -190, 170},
        {720, 10, 10},    {0, 179.5f, 179.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("delta_angle({}, {})", c.current, c.target));
        const float d = delta_angle(c.current, c.target);
        EXPECT_FLOAT_EQ(d, c.expected);
        // The range is open at -180 and closed at 180, so each turn has one answer.
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(IsZero, StrictlyBelowSquaredThreshold) {
    // The largest float whose square stays under the threshold, and the next one up.
    float below = std::sqrt(zero_epsilon_sq);
    while (below * below >= zero_epsilon_sq) below = std::nextafter(below, 0.0f);
    // Climbing one float at a time from below finds the first value whose square reaches the
    // threshold, without relying on how the square root was rounded.
    float at = below;
    while (at * at < zero_epsilon_sq) at = std::nextafter(at, 1.0f);

    EXPECT_TRUE(is_zero(Vec3{}));
    EXPECT_TRUE(is_zero(Vec3{below, 0, 0}));
    EXPECT_FALSE(is_zero(Vec3{at, 0, 0}));
    EXPECT_TRUE(is_zero(Vec2{0, below}));
    EXPECT_FALSE(is_zero(Vec2{0, at}));
    // Spread over components the squared length counts, not each component.
    EXPECT_FALSE(is_zero(Vec3{0.8e-5f, 0.8e-5f, 0}));
    // Two squares of 0.7e-5 add up to 0.98e-10 and count as zero; two of 0.8e-5 make 1.28e-10 and
    // do not, although one alone, 0.64e-10, would.
    EXPECT_TRUE(is_zero(Vec3{0.7e-5f, 0.7e-5f, 0}));
}

TEST(Normalized, TinyVectorsBecomeZero) {
    struct Case { Vec3 in, expected; };
    const Case cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, -2e-5f, 0}, {0, -1, 0}},      // just over the cut-off still normalises
        {{0, 0.9e-5f, 0}, {0, 0, 0}},      // under it: zero, not a blown-up direction
        {{1e-5f, 0, 0}, {0, 0, 0}},        // exactly at it: zero
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("normalized{}", c.in));
        EXPECT_TRUE(near(normalized(c.in), c.expected));
    }
    // Exact comparison: a vector under the cut-off must give true zeros, not merely small numbers.
    EXPECT_EQ(normalized(Vec2{0, 5e-6f}), Vec2{});
    EXPECT_FLOAT_EQ(length(normalized(Vec2{-7, 24})), 1.0f);
}

// The clamped form holds t within 0 to 1 and the other extrapolates: from 5 to -5 at t = 1.5 they
// give -5 and 5 - 15 = -10.
TEST(Lerp, FactorClamped) {
    struct Case { float a, b, t, clamped, unclamped; };
    const Case cases[] = {
        {0, 10, 0.25f, 2.5f, 2.5f}, {0, 10, -1, 0, -10}, {0, 10, 2, 10, 20},
        {5, -5, 1.5f, -5, -10},     {3, 3, 0.7f, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("lerp({}, {}, {})", c.a, c.b, c.t));
        EXPECT_FLOAT_EQ(lerp(c.a, c.b, c.t), c.clamped);
        EXPECT_FLOAT_EQ(lerp_unclamped(c.a, c.b, c.t), c.unclamped);
    }
    EXPECT_EQ(lerp(Vec3{0, 0, 0}, Vec3{2, 4, 6}, 3.0f), (Vec3{2, 4, 6}));
    EXPECT_EQ(lerp(Vec2{1, 1}, Vec2{3, 5}, -2.0f), (Vec2{1, 1}));
    EXPECT_EQ(lerp(Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    // A factor of 9 is held at 1, giving the end colour, opaque white, which is also what a
    // default Color holds.
    EXPECT_EQ(lerp(Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, 9.0f), Color{});

    EXPECT_FLOAT_EQ(inverse_lerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(inverse_lerp(10, 20, 40), 1.0f);
    // A descending range works too: (25 - 20) / (10 - 20) is -0.5, which is held at 0.
    EXPECT_FLOAT_EQ(inverse_lerp(20, 10, 25), 0.0f);
    EXPECT_FLOAT_EQ(inverse_lerp(4, 4, 4), 0.0f);  // no range: 0, not NaN
    EXPECT_FLOAT_EQ(clamp(-3, -2, 2), -2.0f);
    EXPECT_FLOAT_EQ(clamp01(1.5f), 1.0f);
}

TEST(MoveTowards, StepsAndLandsExactly) {
    struct Case { float current, target, step, expected; };
    const Case cases[] = {
        {0, 10, 3, 3},  {10, 0, 3, 7}, {0, 10, 20, 10}, {0, 0.1f, 0.1f, 0.1f},
        {5, 5, 1, 5},
        // A step of exactly the distance lands on the target even where 0.7 - step rounds off it.
        {0.7f, 0.1f, std::abs(0.1f - 0.7f), 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("move_towards({}, {}, {})", c.current, c.target, c.step));
        // Compared exactly, because callers can then test for arrival with == as the loop below
        // does.
        EXPECT_EQ(move_towards(c.current, c.target, c.step), c.expected);
    }

    const Vec3 target{1.1f, -2.3f, 0.7f};
    Vec3 p{};
    int steps = 0;
    // The bound of 100 ends the loop if the point never equals the target, so a failure is
    // reported instead of hanging.
    while (p != target && steps < 100) {
        const Vec3 next = move_towards(p, target, 0.5f);
        EXPECT_LE(distance(p, next), 0.5f + 1e-6f);
        p = next;
        ++steps;
    }
    EXPECT_EQ(p, target);
    // Five steps of 0.5 cover 2.5, and the sixth closes the remaining 0.14 or so and lands
    // exactly.
    EXPECT_EQ(steps, 6);  // |target| is about 2.64
}

// From 350 towards 10 the way is up through 360, so a step of 5 gives 355. A step of 30 exceeds
// the 20 degrees left and returns the target as given, 10 and not 370.
TEST(MoveTowardsAngle, TurnsTheShortWay) {
    struct Case { float current, target, step, expected; };
    const Case cases[] = {
        {350, 10, 5, 355}, {10, 350, 5, 5}, {350, 10, 30, 10}, {0, 90, 10, 10}, {90, 90, 1, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("move_towards_angle({}, {}, {})", c.current, c.target, c.step));
        EXPECT_FLOAT_EQ(move_towards_angle(c.current, c.target, c.step), c.expected);
    }
}

TEST(SmoothDamp, MatchesReferenceSteps) {
    // Values worked out independently in double precision from the spring's formula.
    struct Case { float current, target, velocity, time, max_speed, dt, result, new_velocity; };
    // The last two columns are the expected position and the velocity left for the next step.
    const Case cases[] = {
        {0, 10, 0, 0.3f, inf, 1.0f / 60, 0.0559201036f, 6.6293866f},
        {2, -1, 3, 0.5f, inf, 0.1f, 2.01640927f, -2.01093951f},   // carried velocity still wins
        {0, 100, 0, 1.0f, 5.0f, 0.1f, 0.0863170308f, 1.63789432f}, // speed-limited
        // Passes the speed-limited goal (5) but not the real target: no clamp.
        {0, 100, 100, 1.0f, 5.0f, 0.1f, 8.27578865f, 67.1536672f},
        {0, 1, 100, 1.0f, inf, 0.1f, 1, 0},                        // would overshoot: clamped
        {4, 4, 0, 0.2f, inf, 0.1f, 4, 0},                          // at rest on target
        {1, 3, 2.5f, 0.2f, inf, 0.0f, 1, 2.5f},                    // no time passes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("smooth_damp({}, {}, v={}, T={}, M={}, dt={})", c.current, c.target,
                                 c.velocity, c.time, c.max_speed, c.dt));
        // smooth_damp writes the new velocity back through this argument, so it needs a copy of
        // the constant case.
        float v = c.velocity;
        const float r = smooth_damp(c.current, c.target, v, c.time, c.max_speed, c.dt);
        // The tolerance is absolute up to a size of 1 and relative above it, so 67.15 is allowed
        // about 0.0007.
        EXPECT_NEAR(r, c.result, 1e-5f * std::max(1.0f, std::abs(c.result)));
        EXPECT_NEAR(v, c.new_velocity, 1e-5f * std::max(1.0f, std::abs(c.new_velocity)));
    }
}

// Exact equality matters here: the position must be the target itself and the velocity zero, or
// the next step would carry on past it. The second case approaches from above.
TEST(SmoothDamp, OvershootLandsOnTargetFromEitherSide) {
    struct Case { float current, target, velocity; };
    const Case cases[] = {{0, 1, 100}, {1, 0, -100}, {-5, -4, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("from {} to {} at {}", c.current, c.target, c.velocity));
        float v = c.velocity;
        EXPECT_EQ(smooth_damp(c.current, c.target, v, 1.0f, inf, 0.1f), c.target);
        EXPECT_EQ(v, 0.0f);
    }
}

TEST(SmoothDamp, VelocityStateCarriesAndSettles) {
    float x = 0, v = 0;
    float previous = 0;
    // 600 frames are ten seconds, over thirty times the smoothing time of 0.3.
    for (int i = 0; i < 600; ++i) {
        x = smooth_damp(x, 10, v, 0.3f, inf, 1.0f / 60);
        EXPECT_GE(x, previous);  // critically damped: never backs off, never passes the target
        EXPECT_LE(x, 10.0f);
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-4f);
    EXPECT_NEAR(v, 0.0f, 1e-3f);

    // Dropping the velocity between frames gives a slower start than keeping it.
    float kept_v = 0, x_kept = 0, x_dropped = 0;
    for (int i = 0; i < 10; ++i) {
        // Declared inside the loop, this velocity restarts from 0 on each frame, while kept_v
        // builds up.
        float dropped_v = 0;
        x_kept = smooth_damp(x_kept, 10, kept_v, 0.3f, inf, 1.0f / 60);
        x_dropped = smooth_damp(x_dropped, 10, dropped_v, 0.3f, inf, 1.0f / 60);
    }
    EXPECT_GT(x_kept, x_dropped * 2);
}

TEST(SmoothDamp, MaxSpeedLimitsTravel) {
    // A far target is treated as one max_speed * smooth_time away.
    float v_limited = 0, v_near = 0;
    // Here that distance is 4 * 0.5 = 2, so a target of 1000 must step exactly like an unlimited
    // one at 2, velocity included.
    EXPECT_FLOAT_EQ(smooth_damp(0, 1000, v_limited, 0.5f, 4.0f, 0.02f),
                    smooth_damp(0, 2.0f, v_near, 0.5f, inf, 0.02f));
    EXPECT_FLOAT_EQ(v_limited, v_near);

    float x = 0, v = 0;
    for (int i = 0; i < 500; ++i) {
        const float before = x;
        x = smooth_damp(x, 1000, v, 0.5f, 4.0f, 0.02f);
        EXPECT_LE((x - before) / 0.02f, 4.0f * 1.001f);
    }
    // The stepped spring cruises just under the cap (reference worked out in double precision).
    EXPECT_NEAR(v, 3.92175f, 1e-3f);
    // Ten seconds at the cruising speed would cover about 39.2; the start from rest costs the
    // missing half unit.
    EXPECT_NEAR(x, 38.672f, 1e-2f);
}

// The settled angle is not wrapped: going from 350 to 10 ends at 370, so the value runs on without
// a jump at 360.
TEST(SmoothDampAngle, TakesTheShortWayAcrossZero) {
    struct Case { float current, target, settled; };
    const Case cases[] = {{350, 10, 370}, {10, 350, -10}, {180, -170, 190}, {0, 90, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("smooth_damp_angle({}, {})", c.current, c.target));
        float v = 0;
        float a = smooth_damp_angle(c.current, c.target, v, 0.2f, inf, 1.0f / 60);
        // The very first step must already head the right way; the final value alone would not
        // show a start in the wrong direction.
        EXPECT_EQ(std::signbit(a - c.current), std::signbit(c.settled - c.current));
        for (int i = 0; i < 300; ++i) a = smooth_damp_angle(a, c.target, v, 0.2f, inf, 1.0f / 60);
        EXPECT_NEAR(a, c.settled, 1e-3f);
        // The target may differ from the settled value by a full turn, so the two are compared as
        // angles.
        EXPECT_NEAR(delta_angle(a, c.target), 0.0f, 1e-3f);
    }
}

TEST(SmoothDampVec3, ClampsOvershootAndLimitsSpeed) {
    Vec3 v{0, 0, 100};
    // The velocity of 100 would pass a target 1 away, so the vector form must land on it and zero
    // the whole velocity.
    EXPECT_EQ(smooth_damp(Vec3{}, Vec3{0, 0, 1}, v, 1.0f, inf, 0.1f), (Vec3{0, 0, 1}));
    EXPECT_EQ(v, Vec3{});

    // Along one axis the vector form matches the float form.
    float fv = 3;
    Vec3 vv{0, 3, 0};
    const float f = smooth_damp(2, -1, fv, 0.5f, inf, 0.1f);
    const Vec3 r = smooth_damp(Vec3{0, 2, 0}, Vec3{0, -1, 0}, vv, 0.5f, inf, 0.1f);
    EXPECT_TRUE(near(r, {0, f, 0}));
    EXPECT_TRUE(near(vv, {0, fv, 0}));

    // The cap is on the length of the change, so a diagonal is no faster.
    Vec3 p{}, pv{};
    // Limiting x and z separately would allow about 5.66 along this diagonal, well over the cap of
    // 4.
    const Vec3 far{1000, 0, 1000};
    for (int i = 0; i < 500; ++i) {
        const Vec3 before = p;
        p = smooth_damp(p, far, pv, 0.5f, 4.0f, 0.02f);
        EXPECT_LE(distance(p, before) / 0.02f, 4.0f * 1.001f);
    }
    EXPECT_NEAR(length(pv), 3.92175f, 1e-3f);  // same cruise speed as the float form
    // Equal components show that the limit shortens the change without bending its direction.
    EXPECT_NEAR(p.x, p.z, 1e-3f);
}

// Stick up is heading 0 and right is 90, with angles growing clockwise. The half-length stick at
// -135 shows that only direction counts.
TEST(StickHeading, MatchesHeadingConvention) {
    struct Case { Vec2 stick; float heading; };
    const Case cases[] = {
        {{0, 1}, 0}, {{1, 0}, 90}, {{0, -1}, 180}, {{-1, 0}, -90}, {{1, 1}, 45}, {{-0.5f, -0.5f}, -135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("stick {}", c.stick));
        const float h = stick_heading(c.stick);
        EXPECT_NEAR(h, c.heading, 1e-4f);
        // Turning to that heading faces the way the stick points on the ground.
        const Vec3 facing = Quat::euler({0, h, 0}) * Vec3::forward();
        // The stick's y becomes the ground's z, and normalising removes the stick's length, since
        // the facing vector has length 1.
        EXPECT_TRUE(near(facing, normalized(Vec3{c.stick.x, 0, c.stick.y})));
    }
}

TEST(RotationBlend, ClampsAndTakesShortWay) {
    const Quat a = Quat::identity();
    const Quat b = Quat::angle_axis(90, Vec3::up());
    // Negating all four components leaves the rotation unchanged, but blending towards them
    // directly would go the long way, giving 135 degrees the other way at the halfway point
    // instead of 45.
    const Quat b_flipped{-b.x, -b.y, -b.z, -b.w};  // same turn, other hemisphere
    EXPECT_TRUE(math_test::same_rotation(rotation_blend(a, b, 0.5f), Quat::angle_axis(45, Vec3::up())));
    EXPECT_TRUE(math_test::same_rotation(rotation_blend(a, b_flipped, 0.5f), Quat::angle_axis(45, Vec3::up())));
    EXPECT_TRUE(math_test::same_rotation(rotation_blend(a, b, 3.0f), b));
    EXPECT_TRUE(math_test::same_rotation(rotation_blend(a, b, -1.0f), a));
    // The blend must stay a unit quaternion; mixing components without normalising would leave it
    // shorter than 1.
    EXPECT_NEAR(std::sqrt(dot(rotation_blend(a, b, 0.3f), rotation_blend(a, b, 0.3f))), 1.0f, 1e-6f);
}

// The two headings are 90 degrees apart, so a step of 30 reaches 40 and leaves 60.
TEST(RotateTowards, StepsByAtMostTheLimit) {
    const Quat from = Quat::euler({0, 10, 0});
    const Quat to = Quat::euler({0, 100, 0});
    const Quat step = rotate_towards(from, to, 30);
    EXPECT_NEAR(angle_between(from, step), 30.0f, 1e-3f);
    EXPECT_NEAR(angle_between(step, to), 60.0f, 1e-3f);
    EXPECT_NEAR(step.euler_angles().y, 40.0f, 1e-3f);
    // A limit larger than the gap returns the target exactly, whereas 89.99 stops just short and
    // is compared as a rotation.
    EXPECT_EQ(rotate_towards(from, to, 120), to);
    EXPECT_TRUE(math_test::same_rotation(rotate_towards(from, to, 89.99f), to, 0.02f));
}

// The pairs sit on both sides of the limits: most - 100 plus 100 fits exactly, and adding 101
// would overflow by one. Opposite extremes sum to -1 without being held.
TEST(SaturatingAdd, HoldsAtTheEndsInsteadOfWrapping) {
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    struct Case { int a, b, expected; };
    const Case cases[] = {
        {50, 777, 827},          {most - 100, 100, most}, {most - 100, 101, most}, {most, 899, most},
        {most, most, most},      {least + 5, -5, least},  {least, -1, least},      {least, least, least},
        {most, least, -1},       {least, most, -1},       {-20, 5, -15},           {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("saturating_add({}, {})", c.a, c.b));
        EXPECT_EQ(saturating_add(c.a, c.b), c.expected);
    }
    // Evaluated at compile time, where a signed overflow inside the function would be a compile
    // error.
    static_assert(saturating_add(most, 1) == most);
    // For a narrower type the limit is that type's own: 260 holds at 255 where wrapping would give
    // 4.
    static_assert(saturating_add<unsigned char>(250, 10) == 255);
}

}  // namespace
