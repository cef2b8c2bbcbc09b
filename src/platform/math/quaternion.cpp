/*
 * Makes rotations from angles, axes or directions, combines and applies them, and turns them back
 * into angles. Products apply the right-hand rotation first. The constructors and the blend return
 * unit quaternions, up to rounding, which rotating a vector relies on; inverse and euler_angles
 * also accept other lengths. Input that defines no rotation, such as a zero direction or zero
 * quaternion, generally gives the identity instead of NaN.
 */
#include "platform/math/quaternion.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/helpers.hpp"

namespace platform {

namespace {

// Folds any angle in degrees into [0, 360). Rounding can land on 360 exactly; that is 0.
float wrap_degrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
    if (wrapped < 0) wrapped += 360.0;
    const float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

// Rotation whose matrix has the orthonormal columns right, up, forward.
Quat from_basis(Vec3 r, Vec3 u, Vec3 f) {
    // Matrix element (row, column): m00 = r.x, m10 = r.y, m20 = r.z, m01 = u.x ...
    const float trace = r.x + u.y + f.z;
    Quat q;
    // Each branch takes the root for a component that is not near zero and divides by s, four
    // times that component. The identity has trace 3, so s = 4 and w = 1. A half turn about x has
    // trace -1 and would divide by 0 here; the next branch gives s = 4 and x = 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return normalized(q);
}

}  // namespace

Quat Quat::euler(Vec3 degrees) {
    const float hx = degrees.x * deg2rad * 0.5f;
    const float hy = degrees.y * deg2rad * 0.5f;
    const float hz = degrees.z * deg2rad * 0.5f;
    const Quat pitch{std::sin(hx), 0, 0, std::cos(hx)};
    const Quat heading{0, std::sin(hy), 0, std::cos(hy)};
    const Quat roll{0, 0, std::sin(hz), std::cos(hz)};
    // Roll about z acts first, then pitch about x, then heading about y. euler_angles takes apart
    // this same order, so the two must change together.
    return heading * pitch * roll;
}

Quat Quat::angle_axis(float degrees, Vec3 axis) {
    // Qualified because a plain normalized would find the member of Quat, which takes no argument.
    const Vec3 n = platform::normalized(axis);
    if (is_zero(n)) return identity();
    const float half = degrees * deg2rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
    const Vec3 f = platform::normalized(forward);
    if (is_zero(f)) return identity();
    const Vec3 r = platform::normalized(cross(up, f));
    // forward runs along up, so up cannot settle the roll; the direct turn from +z is used
    // instead.
    if (is_zero(r)) return from_to(Vec3::forward(), f);
    return from_basis(r, cross(f, r), f);
}

Quat Quat::from_to(Vec3 from, Vec3 to) {
    const Vec3 a = platform::normalized(from);
    const Vec3 b = platform::normalized(to);
    if (is_zero(a) || is_zero(b)) return identity();
    const float d = dot(a, b);
    // Nearly equal directions count as no turn at all.
    if (d >= 1.0f - 1e-6f) return identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis at right angles to `from`.
        Vec3 axis = cross(Vec3::right(), a);
        // When `from` lies along the x axis the first cross product vanishes, so y is used.
        if (length_squared(axis) < 1e-6f) axis = cross(Vec3::up(), a);
        axis = platform::normalized(axis);
        // w is the cosine of half the angle, which is 0 for half a turn.
        return {axis.x, axis.y, axis.z, 0};
    }
    const Vec3 c = cross(a, b);
    // Normalizing (cross, 1 + dot) halves the angle without trigonometry. From x to y it is (0, 0,
    // 1, 1), which becomes about (0, 0, 0.707, 0.707), 90 degrees about z. Opposite directions
    // would make all four parts 0, which is why they are handled above.
    return platform::normalized(Quat{c.x, c.y, c.z, 1.0f + d});
}

Vec3 Quat::euler_angles() const {
    // Work in double: asin near ±1 loses most of a float's precision.
    const double qx = x, qy = y, qz = z, qw = w;
    const double n = qx * qx + qy * qy + qz * qz + qw * qw;
    if (n == 0) return {};
    // Dividing by the squared length makes the matrix elements right for a quaternion that is not
    // unit length.
    const double s = 2.0 / n;
    // Elements of the rotation matrix heading * pitch * roll (row, column).
    const double m02 = s * (qx * qz + qw * qy);
    const double m22 = 1 - s * (qx * qx + qy * qy);
    const double m12 = s * (qy * qz - qw * qx);  // = -sin(pitch)
    const double m10 = s * (qx * qy + qw * qz);
    const double m11 = 1 - s * (qx * qx + qz * qz);
    const double m00 = 1 - s * (qy * qy + qz * qz);
    const double m20 = s * (qx * qz - qw * qy);

    const double to_degrees = static_cast<double>(rad2deg);
    // Rounding can push the value just past 1, where asin returns NaN.
    const double sin_pitch = std::clamp(-m12, -1.0, 1.0);
    double pitch = std::asin(sin_pitch);
    double heading = 0, roll = 0;
    // Near the poles the cosine of pitch goes to 0, and with it both arguments of each atan2
    // below, so their angles would be noise.
    if (std::abs(sin_pitch) < 1.0 - 1e-7) {
        heading = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: heading and roll turn about the same axis; keep it all
        // in heading.
        heading = std::atan2(-m20, m00);
    }
    return {wrap_degrees(pitch * to_degrees), wrap_degrees(heading * to_degrees),
            wrap_degrees(roll * to_degrees)};
}

Quat Quat::inverse() const { return platform::inverse(*this); }
Quat Quat::normalized() const { return platform::normalized(*this); }

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat q, Vec3 v) {
    // Gives the same result as q * v * inverse(q) for a unit q, with two cross products. A quarter
    // turn about y takes (0, 0, 1) to (1, 0, 0).
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = 2.0f * cross(u, v);
    return v + q.w * t + cross(u, t);
}

Quat inverse(Quat q) {
    const float n = dot(q, q);
    if (n == 0) return Quat::identity();
    // Divides by the squared length, so q times its inverse is the identity even when q is not
    // unit length.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quat normalized(Quat q) {
    const float len = std::sqrt(dot(q, q));
    if (len < 1e-12f) return Quat::identity();
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

float angle_between(Quat a, Quat b) {
    // atan2 of the relative turn stays accurate for tiny angles, where acos of a dot does not.
    const Quat r = normalized(a).inverse() * normalized(b);
    const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // The absolute value treats q and -q as one rotation, so the angle is at most 180.
    return 2.0f * std::atan2(s, std::abs(r.w)) * rad2deg;
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    a = normalized(a);
    b = normalized(b);
    float d = dot(a, b);
    if (d < 0) {
        // The negated quaternion is the same rotation, reached by the shorter arc.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // sin_theta nears 0 here and the weights would lose precision. The limit is a theta of about
    // 1.8 degrees, a turn of about 3.6, where a linear blend is very close to the arc.
    if (d > 0.9995f) return rotation_blend(a, b, t);
    const float theta = std::acos(std::min(d, 1.0f));
    const float sin_theta = std::sin(theta);
    // The weights give a constant turning speed. For a 90 degree turn theta is 45, and at t = 0.5
    // both weights are sin 22.5 / sin 45, about 0.54.
    const float wa = std::sin((1 - t) * theta) / sin_theta;
    const float wb = std::sin(t * theta) / sin_theta;
    return normalized(Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                           a.w * wa + b.w * wb});
}

}  // namespace platform
