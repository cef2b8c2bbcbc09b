// Plain value vectors and colours. World space is y up, x right, z forward (left-handed).
#pragma once

#include <cmath>

#include <fmt/format.h>

namespace platform {

// An aggregate with no constructors, so braces fill members in declaration order; reordering x and
// y would silently change each {x, y} in this header. Members left out of the braces take their
// defaults, so Vec2{3} is (3, 0).
struct Vec2 {
    float x = 0, y = 0;

    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 one() { return {1, 1}; }
    static constexpr Vec2 up() { return {0, 1}; }
    static constexpr Vec2 down() { return {0, -1}; }
    static constexpr Vec2 right() { return {1, 0}; }
    static constexpr Vec2 left() { return {-1, 0}; }

    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // The factor is a copy, so v *= v.x scales both components by the old x: (2, 3) becomes (4,
    // 6), not (4, 12).
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Zero is not checked: with IEEE floats, a nonzero component becomes infinite and 0 / 0
    // becomes NaN.
    constexpr Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
};

// The named directions follow the axes stated at the top, so forward() is +z and right() is +x.
// Code that builds a basis from them relies on that handedness, as cross() below does.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }

    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// Defaults to opaque white, unlike the vectors, which default to zero. Leaving out alpha, as in
// Color{1, 0, 0}, gives opaque red.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

// --- Vec2 ---
constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
// Exact comparison with no tolerance: 0.1f + 0.2f style rounding can make near-equal vectors
// differ, -0 equals 0, and a vector holding NaN is unequal even to itself.
constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(Vec2 a, Vec2 b) { return !(a == b); }

constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// Needs no square root, so it stays constexpr. To test a distance, compare it with the squared
// limit: (3, 4) gives 25, which is within 5 because 25 <= 5 * 5.
constexpr float length_squared(Vec2 a) { return dot(a, a); }
inline float length(Vec2 a) { return std::sqrt(length_squared(a)); }
inline float distance(Vec2 a, Vec2 b) { return length(a - b); }
// Multiplies component by component and returns a vector; dot() sums the same products into one
// number.
constexpr Vec2 scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// --- Vec3 ---
constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
constexpr bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(Vec3 a, Vec3 b) { return !(a == b); }

// Positive when the two directions are less than 90 degrees apart, negative when more, zero when
// perpendicular. The sign holds for any nonzero lengths, so callers that only need to know the
// side can skip normalizing.
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// With x right, y up, z forward: cross(up, forward) == right.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    // Order matters: swapping a and b negates the result. For up (0, 1, 0) and forward (0, 0, 1),
    // x is 1 * 1 - 0 * 0 = 1 and the others are 0. Parallel or zero inputs give the zero vector,
    // so check the length before dividing by it.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr float length_squared(Vec3 a) { return dot(a, a); }
// Squares first, so components around 1e20 overflow float and give infinity although the true
// length would fit.
inline float length(Vec3 a) { return std::sqrt(length_squared(a)); }
inline float distance(Vec3 a, Vec3 b) { return length(a - b); }
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// --- Vec4 ---
constexpr Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vec4 operator-(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vec4 operator-(Vec4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vec4 operator*(Vec4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vec4 operator*(float s, Vec4 a) { return a * s; }
constexpr Vec4 operator/(Vec4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
constexpr bool operator==(Vec4 a, Vec4 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Vec4 a, Vec4 b) { return !(a == b); }
// w counts like the other components: (1, 2, 3, 1) with itself gives 15, not 14.
constexpr float dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// --- Color ---
constexpr bool operator==(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
constexpr bool operator!=(Color a, Color b) { return !(a == b); }

}  // namespace platform

// "(x, y)" and "(x, y, z)" with the shortest float form, e.g. "(1, 0.5, -2)".
template <> struct fmt::formatter<platform::Vec2> {
    // Consumes nothing, so only a plain "{}" is accepted; a spec such as "{:.2f}" is a format
    // error. The formatters below do the same.
    constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
    template <class Context> auto format(const platform::Vec2& v, Context& ctx) const {
        return fmt::format_to(ctx.out(), "({}, {})", v.x, v.y);
    }
};

template <> struct fmt::formatter<platform::Vec3> {
    constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
    template <class Context> auto format(const platform::Vec3& v, Context& ctx) const {
        return fmt::format_to(ctx.out(), "({}, {}, {})", v.x, v.y, v.z);
    }
};

template <> struct fmt::formatter<platform::Vec4> {
    constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
    template <class Context> auto format(const platform::Vec4& v, Context& ctx) const {
        return fmt::format_to(ctx.out(), "({}, {}, {}, {})", v.x, v.y, v.z, v.w);
    }
};

// The rgba prefix tells a colour from a Vec4 in text; the default prints as "rgba(1, 1, 1, 1)",
// with channels as stored and not scaled to 255.
template <> struct fmt::formatter<platform::Color> {
    constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
    template <class Context> auto format(const platform::Color& c, Context& ctx) const {
        return fmt::format_to(ctx.out(), "rgba({}, {}, {}, {})", c.r, c.g, c.b, c.a);
    }
};
