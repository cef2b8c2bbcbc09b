// Where a ground plane takes its shadow lookups: every point a caster can shadow must lie inside
// one of its rectangles, or that shadow would vanish from the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/math/helpers.hpp"
#include "platform/render/shadow_footprint.hpp"

using namespace platform;
using namespace platform::render::detail;

namespace {

// v turned by `angle` radians about the unit axis `axis` (Rodrigues).
Vec3 rotate_about(Vec3 v, Vec3 axis, float angle) {
    return v * std::cos(angle) + cross(axis, v) * std::sin(angle) + axis * (dot(axis, v) * (1 - std::cos(angle)));
}

bool inside(const std::vector<PlaneRect>& rects, float x, float z) {
    for (const PlaneRect& r : rects)
        if (x >= r.min_x - 1e-3f && x <= r.max_x + 1e-3f && z >= r.min_z - 1e-3f && z <= r.max_z + 1e-3f) return true;
    return false;
}

struct Caster {
    Mat4 model;  // of a unit cube, -0.5 … 0.5
};

// Points of each caster's box, cast along the light onto the plane: those that land on the plane
// must land inside a rectangle, widened by the margin.
void expect_shadows_covered(const Mat4& plane, Vec3 light, const std::vector<Caster>& casters, float margin) {
    std::vector<CasterBox> boxes;
    for (const Caster& c : casters) boxes.push_back(caster_box(c.model, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, &c));
    const auto rects = shadow_footprints(plane, light, boxes, margin, nullptr);
    const Mat4 to_local = inverse(plane);
    const Vec3 origin{plane.m[12], plane.m[13], plane.m[14]};
    const Vec3 face = normalized(Vec3{plane.m[4], plane.m[5], plane.m[6]});
    const Vec3 l = normalized(light);
    const Vec3 across = normalized(cross(l, std::abs(l.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-0.5f, 0.5f), turn(0, 6.2831853f);
    int landed = 0;
    for (const Caster& c : casters)
        for (int i = 0; i < 2000; ++i) {
            // A point of the box, moved up to the margin across the light (the soft edge).
            const float a = turn(random);
            const Vec3 sideways = rotate_about(across, l, a) * (margin * (unit(random) + 0.5f));
            const Vec3 p = c.model.transform_point({unit(random), unit(random), unit(random)}) + sideways;
            if (dot(p - origin, face) < 0) continue;  // below the plane: no shadow on it
            const Vec3 hit = p + l * (dot(origin - p, face) / dot(l, face));
            const Vec3 local = to_local.transform_point(hit);
            if (std::abs(local.x) > plane_half_extent || std::abs(local.z) > plane_half_extent) continue;
            ++landed;
            ASSERT_TRUE(inside(rects, local.x, local.z)) << "shadow point " << local.x << ", " << local.z << " left out";
        }
    EXPECT_GT(landed, 0) << "the case casts no shadow onto its plane, so it checks nothing";
}

struct Case {
    const char* name;
    Vec3 position, rotation, scale, light;
};

}  // namespace

TEST(ShadowFootprint, HoldsEveryShadowTheCastersThrowOnThePlane) {
    const Case cases[] = {
        {"flat ground, afternoon sun", {0, 0, 0}, {0, 0, 0}, {10, 1, 10}, {0.3f, -0.77f, 0.55f}},
        {"ground offset and stretched", {12, -0.1f, 40}, {0, 30, 0}, {4, 1, 30}, {-0.5f, -0.6f, 0.2f}},
        {"ramp", {0, 1, 0}, {20, 0, 10}, {3, 1, 6}, {0.2f, -0.9f, 0.4f}},
        {"sun straight overhead", {0, 0, 0}, {0, 0, 0}, {5, 1, 5}, {0, -1, 0}},
        {"low sun", {0, 0, 0}, {0, 0, 0}, {20, 1, 20}, {0.95f, -0.2f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mat4 plane = Mat4::trs(c.position, Quat::euler(c.rotation), c.scale);
        const Vec3 up = normalized(plane.transform_vector({0, 1, 0}));
        std::vector<Caster> casters;
        for (int i = 0; i < 6; ++i) {  // standing on the plane, hovering, half sunk into it; turned, stretched
            const Vec3 at = plane.transform_point({float(i) - 2.5f, 0, float(i % 3) - 1.0f}) + up * (float(i % 3) - 0.3f);
            casters.push_back({Mat4::trs(at, Quat::euler(float(i) * 25, float(i) * 40, 0), {0.5f + float(i), 1.5f, 0.3f})});
        }
        expect_shadows_covered(plane, c.light, casters, 0.3f);
    }
}

namespace {
CasterBox cube(Vec3 centre, Vec3 size, const void* owner = nullptr) {
    return caster_box(Mat4::trs(centre, Quat::identity(), size), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, owner);
}
}  // namespace

TEST(ShadowFootprint, NothingToShadowWhereNoShadowCanFall) {
    const Mat4 ground = Mat4::trs({0, 0, 0}, Quat::identity(), {10, 1, 10});
    const Vec3 sun{0.3f, -0.8f, 0.5f};
    EXPECT_TRUE(shadow_footprints(ground, sun, {}, 0.1f, nullptr).empty()) << "no casters";
    const CasterBox beneath[] = {cube({0, -3, 0}, {2, 2, 2})};
    EXPECT_TRUE(shadow_footprints(ground, sun, beneath, 0.1f, nullptr).empty()) << "a caster wholly below the ground";
    const CasterBox far_off[] = {cube({300, 1, 300}, {2, 2, 2})};
    EXPECT_TRUE(shadow_footprints(ground, sun, far_off, 0.1f, nullptr).empty()) << "a shadow falling beyond the plane's edge";
    const CasterBox above[] = {cube({0, 2, 0}, {2, 2, 2})};
    EXPECT_TRUE(shadow_footprints(ground, {0.3f, 0.8f, 0.5f}, above, 0.1f, nullptr).empty())
        << "light from under the plane: its face takes no direct light";
    int floor = 0;
    const CasterBox itself[] = {cube({0, 0, 0}, {100, 0.02f, 100}, &floor)};
    EXPECT_TRUE(shadow_footprints(ground, sun, itself, 0.1f, &floor).empty()) << "a ground does not shadow itself";
}

TEST(ShadowFootprint, SmallShadowsStaySmallAndCrowdsTakeTheWholePlane) {
    const Mat4 ground = Mat4::trs({0, 0, 0}, Quat::identity(), {10, 1, 10});  // 100 m across
    const Vec3 sun{0.3f, -0.8f, 0.5f};
    const CasterBox player[] = {cube({0, 1, 0}, {0.6f, 1.6f, 0.4f}), cube({0, 1.8f, 0}, {0.4f, 0.4f, 0.4f}),
                                cube({20, 0.5f, 20}, {1, 1, 1})};
    const auto parts = shadow_footprints(ground, sun, player, 0.1f, nullptr);
    ASSERT_EQ(parts.size(), 2u) << "the player's two parts merge; the crate far off stays apart";
    for (const PlaneRect& r : parts) EXPECT_LT((r.max_x - r.min_x) * (r.max_z - r.min_z), 0.05f) << "a few m² of the 10,000";

    // Wreckage strewn along a diagonal, each piece's shadow touching the next: each keeps its
    // own small rectangle rather than one around the whole line, where no shadow falls.
    std::vector<CasterBox> wreck;
    for (int i = 0; i < 12; ++i) wreck.push_back(cube({0.4f * float(i), 0.5f, 0.4f * float(i)}, {0.5f, 0.3f, 0.5f}));
    float wreck_area = 0;
    for (const PlaneRect& r : shadow_footprints(ground, sun, wreck, 0.1f, nullptr))
        wreck_area += (r.max_x - r.min_x) * (r.max_z - r.min_z);
    EXPECT_LT(wreck_area, 0.12f) << "about the pieces' own shadows, not the ~25 m² square round the line";

    std::vector<CasterBox> forest;
    for (int i = 0; i < 80; ++i) forest.push_back(cube({float(i % 9) * 11 - 44, 3, float(i / 9) * 11 - 44}, {3, 6, 3}));
    const auto whole = shadow_footprints(ground, sun, forest, 0.1f, nullptr);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_TRUE(covers_whole_plane(whole.front()));

    const Mat4 flattened = Mat4::trs({0, 0, 0}, Quat::identity(), {10, 0, 10});
    const auto squashed = shadow_footprints(flattened, sun, player, 0.1f, nullptr);
    ASSERT_EQ(squashed.size(), 1u) << "a plane with no inverse takes shadows everywhere";
    EXPECT_TRUE(covers_whole_plane(squashed.front()));
}

TEST(ShadowFootprint, APartOfThePlaneSpansItsRectangle) {
    const Mat4 plane = Mat4::trs({3, 1, -2}, Quat::euler(10, 40, 0), {2, 1, 4});
    const PlaneRect r{-1, 2, 3, 5};
    const Mat4 part = plane_part(plane, r);
    for (float x : {-plane_half_extent, plane_half_extent})
        for (float z : {-plane_half_extent, plane_half_extent}) {
            const Vec3 expected = plane.transform_point({x < 0 ? r.min_x : r.max_x, 0, z < 0 ? r.min_z : r.max_z});
            EXPECT_NEAR(distance(part.transform_point({x, 0, z}), expected), 0.0f, 1e-4f);
        }
    // The same face, so it lights the same.
    EXPECT_NEAR(distance(normalized(part.transform_vector({0, 1, 0})), normalized(plane.transform_vector({0, 1, 0}))), 0, 1e-5f);
}
