// Tolerant comparisons for the math tests, with fmt-printed values on failure.
#pragma once

#include <cmath>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/math/helpers.hpp"
#include "platform/math/quaternion.hpp"
#include "platform/math/vector.hpp"

namespace math_test {

inline testing::AssertionResult near(platform::Vec3 a, platform::Vec3 b, float tol = 1e-5f) {
    if (std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << fmt::format("{} vs {} (tolerance {})", a, b, tol);
}

// Same rotation (q and -q are the same turn), within tol degrees.
inline testing::AssertionResult same_rotation(platform::Quat a, platform::Quat b, float tol = 0.01f) {
    const float angle = platform::angle_between(a, b);
    if (angle <= tol) return testing::AssertionSuccess();
    return testing::AssertionFailure() << fmt::format("{} vs {} differ by {} degrees", a, b, angle);
}

}  // namespace math_test
