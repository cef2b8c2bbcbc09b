/*
 * Builds, combines, applies and inverts 4x4 matrices. World points pass through the look_at matrix
 * into view space and then through perspective, which puts the depth into w for transform_point to
 * divide by. In a product the right-hand matrix acts first, so that chain is written perspective *
 * look_at * model. Element access goes through at(row, column) except where trs and the comparison
 * use the raw array.
 */
#include "platform/math/matrix.hpp"

#include <cmath>

#include "platform/math/helpers.hpp"

namespace platform {

Mat4 Mat4::trs(Vec3 position, Quat rotation, Vec3 scale) {
    // Rotating a vector by a quaternion assumes unit length; otherwise the columns would carry an
    // extra scale.
    const Quat q = normalized(rotation);
    // Each column is where one axis ends up, stretched by its own scale. With no rotation, scale 2
    // and position (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
    const Vec3 r = q * Vec3::right() * scale.x;
    const Vec3 u = q * Vec3::up() * scale.y;
    const Vec3 f = q * Vec3::forward() * scale.z;
    Mat4 out;
    out.m[0] = r.x; out.m[1] = r.y; out.m[2] = r.z;  out.m[3] = 0;
    out.m[4] = u.x; out.m[5] = u.y; out.m[6] = u.z;  out.m[7] = 0;
    out.m[8] = f.x; out.m[9] = f.y; out.m[10] = f.z; out.m[11] = 0;
    out.m[12] = position.x; out.m[13] = position.y; out.m[14] = position.z; out.m[15] = 1;
    return out;
}

Mat4 Mat4::perspective(float fov_y_degrees, float aspect, float near, float far) {
    // The cotangent of half the vertical angle: 90 degrees gives 1, and a narrower view gives
    // more, which enlarges the picture. Dividing by aspect in x keeps shapes undistorted on a wide
    // screen.
    const float f = 1.0f / std::tan(fov_y_degrees * deg2rad * 0.5f);
    Mat4 out;
    out.at(0, 0) = f / aspect;
    out.at(1, 1) = f;
    // View z = near maps to -1 and z = far to +1; w takes the view depth.
    out.at(2, 2) = (far + near) / (far - near);
    // With near 1 and far 3 the two terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3
    // / 3 = 1. near and far must differ.
    out.at(2, 3) = -2.0f * far * near / (far - near);
    out.at(3, 2) = 1.0f;
    // A new Mat4 is the identity, so this 1 has to be cleared or w would be depth + 1.
    out.at(3, 3) = 0.0f;
    return out;
}

Mat4 Mat4::look_at(Vec3 eye, Vec3 target, Vec3 up) {
    const Vec3 f = normalized(target - eye);
    // eye and target coincide, so there is no direction to look in. The identity also drops the
    // eye position.
    if (is_zero(f)) return identity();
    Vec3 r = normalized(cross(up, f));
    // Looking along up: any right-angled right vector keeps the view valid.
    if (is_zero(r)) r = normalized(cross(std::abs(f.z) < 0.9f ? Vec3::forward() : Vec3::right(), f));
    // f and r are unit length and at right angles, so u needs no normalizing. It replaces the
    // given up, which may lean towards f.
    const Vec3 u = cross(f, r);
    Mat4 out;
    // The axes go in as rows because a rotation's inverse is its transpose, and each last element
    // moves the eye to the origin. An eye at (0, 0, -10) looking at the origin puts the origin at
    // depth 10.
    out.at(0, 0) = r.x; out.at(0, 1) = r.y; out.at(0, 2) = r.z; out.at(0, 3) = -dot(r, eye);
    out.at(1, 0) = u.x; out.at(1, 1) = u.y; out.at(1, 2) = u.z; out.at(1, 3) = -dot(u, eye);
    out.at(2, 0) = f.x; out.at(2, 1) = f.y; out.at(2, 2) = f.z; out.at(2, 3) = -dot(f, eye);
    return out;
}

Vec3 Mat4::transform_point(Vec3 p) const {
    const Vec4 r = *this * Vec4{p.x, p.y, p.z, 1.0f};
    // With w = 0 the point has no finite position, so x, y and z come back undivided.
    if (r.w != 1.0f && r.w != 0.0f) return {r.x / r.w, r.y / r.w, r.z / r.w};
    return {r.x, r.y, r.z};
}

Vec3 Mat4::transform_vector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// The qualified name picks the free function; a plain inverse would find this member.
Mat4 Mat4::inverse() const { return platform::inverse(*this); }

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 out;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            // Row of a times column of b. The sum goes into a separate matrix, so a and b may be
            // the same object.
            for (int k = 0; k < 4; ++k) s += a.at(r, k) * b.at(k, c);
            out.at(r, c) = s;
        }
    }
    return out;
}

Vec4 operator*(const Mat4& a, Vec4 v) {
    return {a.at(0, 0) * v.x + a.at(0, 1) * v.y + a.at(0, 2) * v.z + a.at(0, 3) * v.w,
            a.at(1, 0) * v.x + a.at(1, 1) * v.y + a.at(1, 2) * v.z + a.at(1, 3) * v.w,
            a.at(2, 0) * v.x + a.at(2, 1) * v.y + a.at(2, 2) * v.z + a.at(2, 3) * v.w,
            a.at(3, 0) * v.x + a.at(3, 1) * v.y + a.at(3, 2) * v.z + a.at(3, 3) * v.w};
}

bool operator==(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i) {
        // Exact comparison with no tolerance: rounding differences count as unequal, and a matrix
        // holding NaN does not equal itself.
        if (a.m[i] != b.m[i]) return false;
    }
    return true;
}

Mat4 inverse(const Mat4& a) {
    // Cofactor expansion via 2x2 sub-determinants, in double so near-singular camera matrices
    // keep their precision.
    double s[16];
    for (int i = 0; i < 16; ++i) s[i] = a.m[i];
    auto e = [&](int r, int c) { return s[c * 4 + r]; };

    // s0 to s5 are the 2x2 determinants of the top two rows for column pairs 01, 02, 03, 12, 13,
    // 23; c0 to c5 are the same pairs in the bottom two rows.
    const double s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    const double s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    const double s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    const double s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    const double s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    const double s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    const double c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    const double c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    const double c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    const double c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    const double c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    const double c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);

    // Each top pair is multiplied by the bottom pair using the other two columns, such as 01 with
    // 23. The signs belong to those pairings.
    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    Mat4 out;
    // Only an exact 0 counts as singular; a tiny determinant is still inverted and gives large
    // elements.
    if (det == 0.0) {
        for (float& v : out.m) v = 0;
        return out;
    }
    const double k = 1.0 / det;
    // Scales by 1 / det in double and narrows to float last. For a diagonal of 2, 1, 1, 1 the
    // determinant is 2 and element (0, 0) becomes 1 / 2.
    auto set = [&](int r, int c, double v) { out.at(r, c) = static_cast<float>(v * k); };
    set(0, 0, e(1, 1) * c5 - e(1, 2) * c4 + e(1, 3) * c3);
    set(0, 1, -e(0, 1) * c5 + e(0, 2) * c4 - e(0, 3) * c3);
    set(0, 2, e(3, 1) * s5 - e(3, 2) * s4 + e(3, 3) * s3);
    set(0, 3, -e(2, 1) * s5 + e(2, 2) * s4 - e(2, 3) * s3);
    set(1, 0, -e(1, 0) * c5 + e(1, 2) * c2 - e(1, 3) * c1);
    set(1, 1, e(0, 0) * c5 - e(0, 2) * c2 + e(0, 3) * c1);
    set(1, 2, -e(3, 0) * s5 + e(3, 2) * s2 - e(3, 3) * s1);
    set(1, 3, e(2, 0) * s5 - e(2, 2) * s2 + e(2, 3) * s1);
    set(2, 0, e(1, 0) * c4 - e(1, 1) * c2 + e(1, 3) * c0);
    set(2, 1, -e(0, 0) * c4 + e(0, 1) * c2 - e(0, 3) * c0);
    set(2, 2, e(3, 0) * s4 - e(3, 1) * s2 + e(3, 3) * s0);
    set(2, 3, -e(2, 0) * s4 + e(2, 1) * s2 - e(2, 3) * s0);
    set(3, 0, -e(1, 0) * c3 + e(1, 1) * c1 - e(1, 2) * c0);
    set(3, 1, e(0, 0) * c3 - e(0, 1) * c1 + e(0, 2) * c0);
    set(3, 2, -e(3, 0) * s3 + e(3, 1) * s1 - e(3, 2) * s0);
    set(3, 3, e(2, 0) * s3 - e(2, 1) * s1 + e(2, 2) * s0);
    return out;
}

}  // namespace platform
