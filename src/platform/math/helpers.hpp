// The game's shared math helpers. Gameplay tuning was done against exactly this arithmetic
// (wrap rules, thresholds, the spring's polynomial), so change none of it lightly.
#pragma once

#include <concepts>
#include <limits>

#include "platform/math/quaternion.hpp"
#include "platform/math/vector.hpp"

namespace platform {

constexpr float deg2rad = 0.017453292f;
constexpr float rad2deg = 57.29578f;

// Heading difference from current to target, in -180 … 180.
float delta_angle(float current, float target);

constexpr float zero_epsilon_sq = 9.99999944e-11f;
constexpr bool is_zero(Vec2 v) { return length_squared(v) < zero_epsilon_sq; }
constexpr bool is_zero(Vec3 v) { return length_squared(v) < zero_epsilon_sq; }

// Unit length, or the zero vector when the length is 0.00001 or less.
Vec2 normalized(Vec2 v);
Vec3 normalized(Vec3 v);

constexpr float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

constexpr float lerp_unclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float lerp(float a, float b, float t) { return lerp_unclamped(a, b, clamp01(t)); }
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) {
    t = clamp01(t);
    return {lerp_unclamped(a.x, b.x, t), lerp_unclamped(a.y, b.y, t)};
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    return {lerp_unclamped(a.x, b.x, t), lerp_unclamped(a.y, b.y, t), lerp_unclamped(a.z, b.z, t)};
}
constexpr Color lerp(Color a, Color b, float t) {
    t = clamp01(t);
    return {lerp_unclamped(a.r, b.r, t), lerp_unclamped(a.g, b.g, t), lerp_unclamped(a.b, b.b, t),
            lerp_unclamped(a.a, b.a, t)};
}
// Where v lies between a and b, clamped to 0 … 1; 0 when a == b.
constexpr float inverse_lerp(float a, float b, float v) {
    return a != b ? clamp01((v - a) / (b - a)) : 0.0f;
}

// Steps by at most max_delta and lands exactly on target once within reach.
float move_towards(float current, float target, float max_delta);
Vec3 move_towards(Vec3 current, Vec3 target, float max_delta);
// The same for headings, turning the short way round.
float move_towards_angle(float current, float target, float max_delta);

// Normalised linear blend, t clamped to 0 … 1, along the short arc.
Quat rotation_blend(Quat a, Quat b, float t);
// Turns from towards to by at most max_degrees.
Quat rotate_towards(Quat from, Quat to, float max_degrees);

// One step of a critically damped spring towards target. `velocity` is the caller's state and
// is updated; max_speed caps how fast it moves (infinity for no cap). It never overshoots.
float smooth_damp(float current, float target, float& velocity, float smooth_time,
                  float max_speed = std::numeric_limits<float>::infinity(), float dt = 1.0f / 60.0f);
// The same for headings: the turn takes the short way, across 0/360 if need be.
float smooth_damp_angle(float current, float target, float& velocity, float smooth_time,
                        float max_speed = std::numeric_limits<float>::infinity(),
                        float dt = 1.0f / 60.0f);
Vec3 smooth_damp(Vec3 current, Vec3 target, Vec3& velocity, float smooth_time,
                 float max_speed = std::numeric_limits<float>::infinity(), float dt = 1.0f / 60.0f);

// Heading of a stick or ground-plane direction (x, y): 0 is straight ahead, 90 is right.
float stick_heading(Vec2 v);

// a + b, held at the type's largest or smallest value instead of wrapping round.
template <std::integral T>
constexpr T saturating_add(T a, T b) {
    T sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace platform
