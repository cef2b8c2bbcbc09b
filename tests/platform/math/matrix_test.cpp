#include "platform/math/matrix.hpp"

#include <gtest/gtest.h>

#include "near.hpp"

using namespace platform;
using math_test::near;

namespace {

void expect_identity(const Mat4& m, float tol) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.at(r, c), r == c ? 1.0f : 0.0f, tol) << r << "," << c;
}

TEST(Mat4, TrsScalesThenRotatesThenMoves) {
    const Vec3 pos{1, 2, 3};
    const Quat rot = Quat::euler({20, 70, -10});
    const Vec3 scl{2, 0.5f, 3};
    const Mat4 m = Mat4::trs(pos, rot, scl);
    for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{-2, 5, 0.5f}}) {
        EXPECT_TRUE(near(m.transform_point(p), rot * scale(p, scl) + pos, 1e-5f));
        EXPECT_TRUE(near(m.transform_vector(p), rot * scale(p, scl), 1e-5f));
    }
    // Column-major with translation in the last column, as the GPU takes it.
    EXPECT_EQ(m.m[12], 1.0f);
    EXPECT_EQ(m.m[13], 2.0f);
    EXPECT_EQ(m.m[14], 3.0f);

    // Parent * child places a child in its parent's space.
    const Mat4 parent = Mat4::trs({0, 0, 10}, Quat::euler({0, 90, 0}), Vec3::one());
    const Mat4 child = Mat4::trs({0, 0, 1}, Quat::identity(), Vec3::one());
    EXPECT_TRUE(near((parent * child).transform_point({}), {1, 0, 10}));
}

TEST(Mat4, GeneralInverse) {
    const Mat4 trs = Mat4::trs({4, -1, 2}, Quat::euler({33, 120, 7}), {1.5f, 2, 0.25f});
    expect_identity(trs * inverse(trs), 1e-5f);
    expect_identity(inverse(trs) * trs, 1e-5f);
    const Mat4 proj = Mat4::perspective(60, 16.0f / 9.0f, 0.1f, 500);
    expect_identity(proj * proj.inverse(), 1e-4f);

    Mat4 skew;  // a non-affine, non-symmetric matrix with every element used
    const float values[16] = {2, 1, 0, 3, -1, 4, 2, 0, 0.5f, -2, 3, 1, 1, 0, -1, 2};
    for (int i = 0; i < 16; ++i) skew.m[i] = values[i];
    expect_identity(skew * inverse(skew), 1e-5f);

    Mat4 singular;
    singular.at(1, 1) = 0;
    for (float v : inverse(singular).m) EXPECT_EQ(v, 0.0f);
}

TEST(Mat4, PerspectiveMapsDepthToOpenGLClip) {
    const float near_plane = 0.5f, far = 100;
    const Mat4 p = Mat4::perspective(90, 2.0f, near_plane, far);
    struct Case { Vec3 view, ndc; };
    const Case cases[] = {
        {{0, 0, near_plane}, {0, 0, -1}},
        {{0, 0, far}, {0, 0, 1}},
        {{0, 10, 10}, {0, 1, -1 + 2 * (far * (10 - near_plane)) / (10 * (far - near_plane))}},  // top edge at 45°
        {{20, 0, 10}, {1, 0, -1 + 2 * (far * (10 - near_plane)) / (10 * (far - near_plane))}},  // aspect 2 widens x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("view {}", c.view));
        EXPECT_TRUE(near(p.transform_point(c.view), c.ndc, 1e-5f));
    }
    // Behind the camera ends up with negative w (clipped).
    EXPECT_LT((p * Vec4{0, 0, -1, 1}).w, 0.0f);
}

TEST(Mat4, LookAtPutsTargetAhead) {
    const Mat4 view = Mat4::look_at({0, 0, -5}, {0, 0, 0});
    EXPECT_TRUE(near(view.transform_point({0, 0, 0}), {0, 0, 5}));
    EXPECT_TRUE(near(view.transform_point({1, 1, -5}), {1, 1, 0}));  // right stays right, up stays up

    const Vec3 eye{3, 4, -2}, target{-1, 0.5f, 6};
    const Mat4 v2 = Mat4::look_at(eye, target);
    EXPECT_TRUE(near(v2.transform_point(target), {0, 0, distance(eye, target)}, 1e-4f));
    // The view is the inverse of the camera's own placement.
    const Mat4 camera = Mat4::trs(eye, Quat::look_rotation(target - eye), Vec3::one());
    expect_identity(v2 * camera, 1e-5f);

    // Looking straight down still gives a proper view.
    const Mat4 down = Mat4::look_at({0, 10, 0}, {0, 0, 0});
    EXPECT_TRUE(near(down.transform_point({0, 0, 0}), {0, 0, 10}));
    expect_identity(down * inverse(down), 1e-5f);
}

}  // namespace
