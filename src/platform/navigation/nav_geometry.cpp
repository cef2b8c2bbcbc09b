// Gathers the world-space triangles of every NavMeshSource in the scene.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/navigation/nav_mesh_build.hpp"
#include "platform/navigation/nav_mesh_source.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/services/log.hpp"

namespace platform::navigation {
namespace {

// One NaN or infinite component is enough to reject the point.
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Face {
    std::array<int, 4> corners;  // indices into the box's eight corners, in order around the face
    Vec3 normal;                 // outward, local space
};

// Corner i of a box has x from bit 0, y from bit 1, z from bit 2 (0: minus, 1: plus side).
constexpr std::array<Face, 6> box_faces{{
    {{0, 2, 6, 4}, {-1, 0, 0}},
    {{1, 5, 7, 3}, {1, 0, 0}},
    {{0, 4, 5, 1}, {0, -1, 0}},
    {{2, 3, 7, 6}, {0, 1, 0}},
    {{0, 1, 3, 2}, {0, 0, -1}},
    {{4, 6, 7, 5}, {0, 0, 1}},
}};

// Adds a triangle wound so that its normal (Recast's (b-a)×(c-a)) points along `outward`.
void add_triangle(NavGeometry& g, int a, int b, int c, Vec3 outward, bool walkable) {
    auto at = [&](int i) { return Vec3{g.vertices[i * 3], g.vertices[i * 3 + 1], g.vertices[i * 3 + 2]}; };
    // For plane corners 0, 1 and 3 with half size 1, b - a is (2, 0, 0) and c - a is (2, 0, 2), so
    // n is (0, -4, 0). Against an upward `outward` the dot is negative, and swapping b and c turns
    // the normal up.
    Vec3 n = cross(at(b) - at(a), at(c) - at(a));
    if (dot(n, outward) < 0) std::swap(b, c);
    g.triangles.insert(g.triangles.end(), {a, b, c});
    // One flag per triangle, in step with the three indices just added.
    g.walkable.push_back(walkable ? 1 : 0);
}

// Convex hull of points in the x-z plane (monotone chain), counter-clockwise.
std::vector<Vec3> hull_xz(std::vector<Vec3> points) {
    // The chain needs points ordered by x, then z, and this also puts duplicates side by side. An
    // upright box projects its eight corners onto four pairs.
    std::sort(points.begin(), points.end(), [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    // Positive for a counter-clockwise turn in x-z. The loops pop on <= 0, which drops duplicates
    // and points along a straight edge too.
    auto turn = [](Vec3 o, Vec3 a, Vec3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
    std::vector<Vec3> hull(points.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The way back, from the largest point to the smallest. Starting t at k + 1 keeps these pops
    // from eating into the first chain. At least one point is required, since size() - 1 is
    // unsigned; add_source() passes 4 or 8.
    for (std::size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && turn(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
        hull[k++] = points[i - 1];
    }
    // The way back ends on the starting point again, so the repeat is dropped: a square reaches k
    // = 5 and keeps 4.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// Turns one source into world corners, then triangles, then a hole if it is not walkable. Blocking
// sources still add their triangles, flagged 0.
void add_source(NavGeometry& g, const NavMeshSource& source) {
    const Transform& t = source.transform();
    const bool walkable = source.area == NavArea::walkable;
    const Vec3 half = source.size * 0.5f;
    std::vector<Vec3> corners;
    if (source.shape == NavShape::plane) {
        for (int i = 0; i < 4; ++i)
            corners.push_back(t.transform_point(source.center + Vec3{(i & 1) ? half.x : -half.x, 0,
                                                                      (i & 2) ? half.z : -half.z}));
    } else {
        for (int i = 0; i < 8; ++i)
            corners.push_back(t.transform_point(source.center + Vec3{(i & 1) ? half.x : -half.x,
                                                                      (i & 2) ? half.y : -half.y,
                                                                      (i & 4) ? half.z : -half.z}));
    }
    // Checked before anything is written to g, so a rejected source leaves no stray vertices or
    // triangles.
    for (Vec3 c : corners)
        if (!finite(c)) {
            log::warning("NavMeshSource on '{}' has a size or placement that is not a number; left out of the navigation mesh",
                         source.game_object().path());
            ++g.skipped_sources;
            return;
        }

    // Index of this source's first vertex, taken before the append: 24 floats already stored means
    // base 8.
    const int base = int(g.vertices.size() / 3);
    for (Vec3 c : corners) g.vertices.insert(g.vertices.end(), {c.x, c.y, c.z});
    // Subtracting the transformed centre cancels the translation. The result is not unit length,
    // which is fine because add_triangle() uses only its sign against the normal.
    const Vec3 world_center = t.transform_point(source.center);
    // A point outward in local space stays outward in world space, whatever the scale's signs.
    auto outward = [&](Vec3 local_normal) { return t.transform_point(source.center + local_normal) - world_center; };
    if (source.shape == NavShape::plane) {
        Vec3 up = outward({0, 1, 0});
        add_triangle(g, base + 0, base + 1, base + 3, up, walkable);
        add_triangle(g, base + 0, base + 3, base + 2, up, walkable);
    } else {
        for (const Face& f : box_faces) {
            Vec3 out = outward(f.normal);
            // Splits each four-sided face along its first-to-third corner diagonal, giving 12
            // triangles per box.
            add_triangle(g, base + f.corners[0], base + f.corners[1], base + f.corners[2], out, walkable);
            add_triangle(g, base + f.corners[0], base + f.corners[2], base + f.corners[3], out, walkable);
        }
    }

    if (!walkable) {
        NavGeometry::Hole hole;
        hole.min_y = hole.max_y = corners[0].y;
        for (Vec3 c : corners) {
            hole.min_y = std::min(hole.min_y, c.y);
            hole.max_y = std::max(hole.max_y, c.y);
        }
        // The outline is flat, with y written as 0; the height range is kept separately in min_y
        // and max_y.
        for (Vec3 p : hull_xz(corners)) hole.outline.insert(hole.outline.end(), {p.x, 0.0f, p.z});
        // Nine floats are three points. A plane standing on edge projects to a line, leaving two
        // points and no area to cut out.
        if (hole.outline.size() >= 9) g.holes.push_back(std::move(hole));
    }
}

}  // namespace

// Disabled sources are skipped here, so switching one on or off changes the mesh only when
// geometry is collected again.
NavGeometry collect_geometry(const Engine& engine) {
    NavGeometry g;
    for (NavMeshSource* source : engine.find_objects_of_type<NavMeshSource>())
        if (source->enabled()) add_source(g, *source);
    return g;
}

}  // namespace platform::navigation
