/*
 * Checks vector arithmetic, the left-handed cross product and the text form that test failure
 * messages print.
 */
#include "platform/math/vector.hpp"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(Vec3, ArithmeticAndHandedness) {
    Vec3 a{1, 2, 3};
    a += Vec3{1, 1, 1};
    a *= 2;
    a -= Vec3::one();
    // Step by step: (1, 2, 3) becomes (2, 3, 4), then (4, 6, 8), then (3, 5, 7).
    EXPECT_EQ(a, (Vec3{3, 5, 7}));
    EXPECT_EQ(-a / 2.0f, (Vec3{-1.5f, -2.5f, -3.5f}));
    EXPECT_EQ(2.0f * Vec3::up(), Vec3::up() * 2.0f);
    EXPECT_EQ(scale(a, Vec3{2, 0, -1}), (Vec3{6, 0, -7}));
    EXPECT_FLOAT_EQ(dot(Vec3{1, 2, 3}, Vec3{4, -5, 6}), 12.0f);
    // The offsets are 3, 4 and 0, hence 5.
    EXPECT_FLOAT_EQ(distance(Vec3{1, 1, 1}, Vec3{4, 5, 1}), 5.0f);
    EXPECT_FLOAT_EQ(length_squared(Vec2{3, 4}), 25.0f);
    // Left-handed basis: up x forward = right, forward x right = up.
    EXPECT_EQ(cross(Vec3::up(), Vec3::forward()), Vec3::right());
    EXPECT_EQ(cross(Vec3::forward(), Vec3::right()), Vec3::up());
    EXPECT_NE(Vec3::left(), Vec3::right());
}

// Shortest means 0.1f prints as 0.1, not 0.100000001; negative zero keeps its sign.
TEST(Vec3, FormatsShortest) {
    EXPECT_EQ(fmt::format("{}", Vec3{1, 0.5f, -2}), "(1, 0.5, -2)");
    EXPECT_EQ(fmt::format("{}", Vec3{0.1f, 1e-7f, 100000}), "(0.1, 1e-07, 100000)");
    EXPECT_EQ(fmt::format("{}", Vec2{0.3f, -0.0f}), "(0.3, -0)");
}

}  // namespace
