/*
 * Scalar, vector and rotation helpers for stepping, blending and damping values over time. The
 * angle versions first reduce the problem to a signed short-way difference through delta_angle and
 * then reuse the plain ones. The functions keep no state: a damped value's speed lives in the
 * caller's velocity, which must be passed back unchanged on the next step.
 */
#include "platform/math/helpers.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

float delta_angle(float current, float target) {
    float d = target - current;
    // floor, unlike a truncating remainder, brings negatives into 0 to 360 too. From 350 to 10, d
    // is -340 and becomes 20; from 10 to 350 it is 340 and the next line makes it -20. Exactly
    // half a turn comes out as +180.
    d = d - std::floor(d / 360.0f) * 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

Vec2 normalized(Vec2 v) {
    const float len = length(v);
    return len > 0.00001f ? v / len : Vec2::zero();
}

Vec3 normalized(Vec3 v) {
    const float len = length(v);
    return len > 0.00001f ? v / len : Vec3::zero();
}

float move_towards(float current, float target, float max_delta) {
    if (std::abs(target - current) <= max_delta) return target;
    // A negative max_delta moves away from the target.
    return current + (target > current ? max_delta : -max_delta);
}

Vec3 move_towards(Vec3 current, Vec3 target, float max_delta) {
    const Vec3 to = target - current;
    const float dist_sq = length_squared(to);
    // Squaring would lose the sign of a negative max_delta, hence the test for it. The zero check
    // keeps the division below from dividing by 0.
    if (dist_sq == 0 || (max_delta >= 0 && dist_sq <= max_delta * max_delta)) return target;
    return current + to / std::sqrt(dist_sq) * max_delta;
}

float move_towards_angle(float current, float target, float max_delta) {
    const float d = delta_angle(current, target);
    if (-max_delta < d && d < max_delta) return target;
    // The result is not wrapped: from 350 towards 20 by 10 gives 360.
    return move_towards(current, current + d, max_delta);
}

Quat rotation_blend(Quat a, Quat b, float t) {
    t = clamp01(t);
    // q and -q are the same rotation; flipping b takes the shorter of the two paths.
    if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    const float s = 1.0f - t;
    return normalized(Quat{a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t, a.w * s + b.w * t});
}

Quat rotate_towards(Quat from, Quat to, float max_degrees) {
    const float angle = angle_between(from, to);
    // Also keeps a zero angle out of the division below.
    if (angle == 0.0f || max_degrees >= angle) return to;
    return slerp(from, to, std::min(1.0f, max_degrees / angle));
}

float smooth_damp(float current, float target, float& velocity, float smooth_time, float max_speed,
                  float dt) {
    smooth_time = std::max(0.0001f, smooth_time);
    const float omega = 2.0f / smooth_time;
    const float x = omega * dt;
    // Stands in for exp(-x), the spring's decay over dt, without calling exp.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    float change = current - target;
    if (!std::isinf(max_speed)) {
        const float max_change = max_speed * smooth_time;
        // Capping the distance caps the speed. From 0 to 100 with max_speed 10 and smooth_time 1,
        // change becomes -10 and this step aims at 10.
        change = clamp(change, -max_change, max_change);
    }
    const float goal = current - change;

    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    float result = goal + (change + temp) * k;

    // True once the result has reached or passed the target from current's side. Velocity is
    // cleared as well, or the next step would carry on past it.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

float smooth_damp_angle(float current, float target, float& velocity, float smooth_time,
                        float max_speed, float dt) {
    // Moves the target to within half a turn of current, so 350 to 10 damps towards 370. The
    // result can therefore leave 0 to 360.
    target = current + delta_angle(current, target);
    return smooth_damp(current, target, velocity, smooth_time, max_speed, dt);
}

Vec3 smooth_damp(Vec3 current, Vec3 target, Vec3& velocity, float smooth_time, float max_speed,
                 float dt) {
    smooth_time = std::max(0.0001f, smooth_time);
    const float omega = 2.0f / smooth_time;
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vec3 change = current - target;
    if (!std::isinf(max_speed)) {
        const float max_change = max_speed * smooth_time;
        const float dist_sq = length_squared(change);
        // Limits the length, not each component, so the direction is kept.
        if (dist_sq > max_change * max_change) change = change / std::sqrt(dist_sq) * max_change;
    }
    const Vec3 goal = current - change;

    const Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    Vec3 result = goal + (change + temp) * k;

    // Positive when the result lies beyond the target along the direction of travel.
    if (dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = Vec3::zero();
    }
    return result;
}

// x goes first so that the angle is measured from +y towards +x: (1, 0) gives 90, and (0, 0) gives
// 0.
float stick_heading(Vec2 v) { return std::atan2(v.x, v.y) * rad2deg; }

}  // namespace platform
