// Rotations. Euler angles are degrees: x pitch, y heading, z roll, applied roll first, then
// pitch, then heading. Heading 0 faces +z, heading 90 faces +x, pitch +90 points the nose down.
#pragma once

#include <fmt/format.h>

#include "platform/math/vector.hpp"

namespace platform {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    // heading_y * pitch_x * roll_z.
    static Quat euler(Vec3 degrees);
    static Quat euler(float pitch, float heading, float roll) { return euler(Vec3{pitch, heading, roll}); }
    // A zero axis gives identity.
    static Quat angle_axis(float degrees, Vec3 axis);
    // Turns +z onto `forward` with +y as close to `up` as it can be. Zero forward gives identity;
    // forward parallel to up gives the shortest turn from +z onto forward.
    static Quat look_rotation(Vec3 forward, Vec3 up = {0, 1, 0});
    // The shortest turn that takes direction `from` onto direction `to`.
    static Quat from_to(Vec3 from, Vec3 to);

    // Inverse of euler(), each angle in [0, 360). Pitch comes back in [0, 90] or [270, 360).
    Vec3 euler_angles() const;
    Quat inverse() const;
    Quat normalized() const;
};

Quat operator*(Quat a, Quat b);
Vec3 operator*(Quat q, Vec3 v);
constexpr bool operator==(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
constexpr bool operator!=(Quat a, Quat b) { return !(a == b); }

constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
Quat inverse(Quat q);
// Unit length; a zero quaternion gives identity.
Quat normalized(Quat q);
// The angle of the turn from a to b in degrees, 0 … 180.
float angle_between(Quat a, Quat b);
// Constant-speed interpolation along the short arc, t clamped to 0 … 1.
Quat slerp(Quat a, Quat b, float t);

}  // namespace platform

template <> struct fmt::formatter<platform::Quat> {
    constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
    template <class Context> auto format(const platform::Quat& q, Context& ctx) const {
        return fmt::format_to(ctx.out(), "({}, {}, {}, {})", q.x, q.y, q.z, q.w);
    }
};
