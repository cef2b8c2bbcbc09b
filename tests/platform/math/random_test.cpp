/*
 * Exercises a seeded generator for its range limits, its repeatability and the spread of its
 * values. Fixed seeds make the statistical checks repeatable, so a failure points to a changed
 * algorithm, not to bad luck. Integer ranges leave out their upper bound while float ranges
 * include it, and separate tests hold the two rules apart.
 */
#include "platform/math/random.hpp"

#include <climits>
#include <map>
#include <vector>

#include <gtest/gtest.h>

using platform::Random;

namespace {

TEST(Random, IntegerRangeExcludesUpperBound) {
    struct Case { int min, max; };
    const Case cases[] = {{20, 30}, {-5, 5}, {0, 2}, {7, 8}, {-100, -97}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("range({}, {})", c.min, c.max));
        Random rng(42);
        // The map keeps its keys sorted, so its first and last entries are the smallest and
        // largest values drawn.
        std::map<int, int> seen;
        for (int i = 0; i < 5000; ++i) ++seen[rng.range(c.min, c.max)];
        EXPECT_EQ(seen.begin()->first, c.min);        // lower bound is hit
        EXPECT_EQ(seen.rbegin()->first, c.max - 1);   // upper bound never is
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min);
        for (const auto& [value, count] : seen) {     // roughly even
            // The floor is half the even share: range(20, 30) expects 500 of each value and must
            // give more than 250.
            EXPECT_GT(count, 5000 / (c.max - c.min) / 2) << value;
        }
    }
}

TEST(Random, IntegerRangeEdges) {
    Random rng(3);
    // An empty or reversed range has nothing to draw from and returns its lower bound.
    EXPECT_EQ(rng.range(5, 5), 5);
    EXPECT_EQ(rng.range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width here is 4294967295, which doesn't fit in a signed int.
        const int v = rng.range(INT_MIN, INT_MAX);  // full span must not overflow
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangeIncludesBothBounds) {
    // Seeds whose first draw is the generator's top and bottom value.
    EXPECT_EQ(Random(19333426).value(), 1.0f);
    EXPECT_EQ(Random(3054910).value(), 0.0f);
    // Exact equality matters: scaling by the width and adding the minimum can round to just beside
    // 0.7, or past it.
    EXPECT_EQ(Random(19333426).range(0.1f, 0.7f), 0.7f);
    EXPECT_EQ(Random(3054910).range(0.1f, 0.7f), 0.1f);
    EXPECT_EQ(Random(19333426).range(-3.3f, -1.1f), -1.1f);

    Random rng(9);
    for (int i = 0; i < 10000; ++i) {
        const float v = rng.range(-2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 4.0f);
        const float u = rng.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(rng.range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SameSeedSameSequence) {
    Random a(1234), b(1234), c(1235);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = a.next_u32();
        EXPECT_EQ(x, b.next_u32());
        differs |= x != c.next_u32();
    }
    EXPECT_TRUE(differs);

    a.seed(77);
    b.seed(77);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));

    // Pinned output: recorded replays depend on this exact sequence on every platform.
    Random pinned;  // default seed 1
    // Changing the algorithm, the seeding or the default seed breaks these numbers, and old
    // replays with them.
    const std::vector<std::uint32_t> expected = {1695105466u, 1423115009u, 634581793u, 1068227753u};
    for (std::uint32_t e : expected) EXPECT_EQ(pinned.next_u32(), e);
}

// In an evenly filled ball about 7% of points have a squared length above 0.95, so 2000 draws
// should reach it easily. Half should fall on the negative x side, give or take chance.
TEST(Random, InsideUnitSphereFillsTheBall) {
    Random rng(5);
    float max_len_sq = 0;
    int negative_x = 0;
    for (int i = 0; i < 2000; ++i) {
        const platform::Vec3 p = rng.inside_unit_sphere();
        const float len_sq = platform::length_squared(p);
        ASSERT_LE(len_sq, 1.0f);
        max_len_sq = std::max(max_len_sq, len_sq);
        negative_x += p.x < 0;
    }
    EXPECT_GT(max_len_sq, 0.95f);  // reaches out near the surface, not just a shell or a point
    EXPECT_NEAR(negative_x, 1000, 150);
}

}  // namespace
