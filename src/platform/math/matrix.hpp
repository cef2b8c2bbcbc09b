// 4x4 matrices for transforms and the camera. Column-major, as the GPU takes them: element
// (row r, column c) is m[c * 4 + r]; a point is transformed as M * (x, y, z, 1).
#pragma once

#include "platform/math/quaternion.hpp"
#include "platform/math/vector.hpp"

namespace platform {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr float& at(int row, int col) { return m[col * 4 + row]; }
    constexpr float at(int row, int col) const { return m[col * 4 + row]; }

    static constexpr Mat4 identity() { return {}; }
    // Scale first, then rotate, then move: T * R * S.
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
    // Left-handed view space (camera looks along +z) to OpenGL clip space (z in -1 … 1).
    static Mat4 perspective(float fov_y_degrees, float aspect, float near, float far);
    // World to view space for a camera at eye looking at target.
    static Mat4 look_at(Vec3 eye, Vec3 target, Vec3 up = {0, 1, 0});

    // Applies the full matrix, dividing by w when it is not 1 (projections).
    Vec3 transform_point(Vec3 p) const;
    // Direction: the upper 3x3 only, no translation.
    Vec3 transform_vector(Vec3 v) const;
    Mat4 inverse() const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& a, Vec4 v);
bool operator==(const Mat4& a, const Mat4& b);
inline bool operator!=(const Mat4& a, const Mat4& b) { return !(a == b); }
// General inverse; a singular matrix gives all zeros.
Mat4 inverse(const Mat4& a);

}  // namespace platform
