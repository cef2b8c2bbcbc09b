#include "platform/render/mesh_data.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math/helpers.hpp"

namespace platform::render {

namespace {

constexpr float pi = 3.14159265f;
// Few segments on purpose: the game is drawn on phone-class GPUs and, in CI, in software.
constexpr int round_segments = 16;
constexpr int sphere_rings = 12;
// The rounded kinds' edge radius, in unit-mesh units: round enough to catch the light along an
// edge, small enough that the shape still reads as a box or a cylinder once scaled.
constexpr float bevel = 0.12f;
constexpr int bevel_steps = 2;

void add_quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    auto base = static_cast<std::uint16_t>(m.vertices.size());
    for (Vec3 p : {a, b, c, d}) m.vertices.push_back({p, n});
    for (int i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<std::uint16_t>(base + i));
}

// Keeps the outward winding whatever order the generator produced the corners in.
void add_triangle(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    const Vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    if (dot(cross(pb - pa, pc - pa), n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

MeshData make_box() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.0f, 1.0f}) {
            Vec3 n{}, u{}, v{};
            (&n.x)[axis] = s;
            (&u.x)[(axis + 1) % 3] = h;
            (&v.x)[(axis + 2) % 3] = h;
            const Vec3 c = n * h;
            const std::size_t first = m.indices.size();
            add_quad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
            // Flip the two triangles that face inwards.
            const Vec3 a = m.vertices[m.indices[first]].position, b = m.vertices[m.indices[first + 1]].position,
                       d = m.vertices[m.indices[first + 2]].position;
            if (dot(cross(b - a, d - a), n) < 0)
                for (std::size_t i = first; i < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
        }
    }
    return m;
}

// A surface of revolution around y given as a profile of (radius, height, normal) points from
// bottom to top; rings of equal profile points share vertices.
struct ProfilePoint {
    float radius, y;
    Vec2 normal;  // (outward, up)
};

void add_revolution(MeshData& m, const std::vector<ProfilePoint>& profile) {
    const auto base = static_cast<std::uint16_t>(m.vertices.size());
    const int columns = round_segments + 1;
    for (const ProfilePoint& p : profile) {
        for (int i = 0; i < columns; ++i) {
            const float a = 2 * pi * float(i) / round_segments;
            const float cx = std::sin(a), cz = std::cos(a);
            m.vertices.push_back({{p.radius * cx, p.y, p.radius * cz},
                                  normalized(Vec3{p.normal.x * cx, p.normal.y, p.normal.x * cz})});
        }
    }
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int i = 0; i < round_segments; ++i) {
            auto at = [&](std::size_t row, int col) { return static_cast<std::uint16_t>(base + row * columns + col); };
            const bool bottom_pole = profile[r].radius == 0, top_pole = profile[r + 1].radius == 0;
            if (!bottom_pole) add_triangle(m, at(r, i), at(r, i + 1), at(r + 1, i + 1));
            if (!top_pole) add_triangle(m, at(r, i), at(r + 1, i + 1), at(r + 1, i));
        }
    }
}

void add_disc(MeshData& m, float y, float radius, float facing) {
    const auto centre = static_cast<std::uint16_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, facing, 0}});
    for (int i = 0; i <= round_segments; ++i) {
        const float a = 2 * pi * float(i) / round_segments;
        m.vertices.push_back({{radius * std::sin(a), y, radius * std::cos(a)}, {0, facing, 0}});
    }
    for (int i = 0; i < round_segments; ++i)
        add_triangle(m, centre, static_cast<std::uint16_t>(centre + 1 + i), static_cast<std::uint16_t>(centre + 2 + i));
}

std::vector<ProfilePoint> hemisphere_rows(float radius, float centre_y, bool upper) {
    std::vector<ProfilePoint> rows;
    const int steps = sphere_rings / 2;
    for (int k = 0; k <= steps; ++k) {
        const float t = float(upper ? k : k - steps) / steps;  // -1 … 0 or 0 … 1
        const float a = t * pi / 2;
        rows.push_back({radius * std::cos(a), centre_y + radius * std::sin(a), {std::cos(a), std::sin(a)}});
    }
    return rows;
}

MeshData make_sphere() {
    MeshData m;
    auto rows = hemisphere_rows(0.5f, 0, false);
    auto upper = hemisphere_rows(0.5f, 0, true);
    rows.insert(rows.end(), upper.begin() + 1, upper.end());
    rows.front().radius = rows.back().radius = 0;
    add_revolution(m, rows);
    return m;
}

MeshData make_capsule() {
    MeshData m;
    auto rows = hemisphere_rows(0.5f, -0.5f, false);
    auto upper = hemisphere_rows(0.5f, 0.5f, true);
    rows.insert(rows.end(), upper.begin(), upper.end());
    rows.front().radius = rows.back().radius = 0;
    add_revolution(m, rows);
    return m;
}

MeshData make_cylinder() {
    MeshData m;
    add_revolution(m, {{0.5f, -1, {1, 0}}, {0.5f, 1, {1, 0}}});
    add_disc(m, 1, 0.5f, 1);
    add_disc(m, -1, 0.5f, -1);
    return m;
}

MeshData make_cone() {
    MeshData m;
    // The side's normal leans up by the slope of the side (radius 0.5 over height 1).
    const Vec2 n{1, 0.5f};
    add_revolution(m, {{0.5f, -0.5f, n}, {0, 0.5f, n}});
    add_disc(m, -0.5f, 0.5f, -1);
    return m;
}

MeshData make_plane() {
    MeshData m;
    add_quad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    return m;
}

// Each face is a grid whose outer rows lie in the bevel band; every grid point is pulled onto
// the rounded surface around the inner box, and its normal points away from that inner box, so
// the faces stay flat and the edges and corners shade smoothly.
MeshData make_rounded_box() {
    MeshData m;
    const float h = 0.5f, inner = h - bevel;
    std::vector<float> steps{-h};
    for (int k = 1; k < bevel_steps; ++k) steps.push_back(-h + bevel * float(k) / bevel_steps);
    steps.push_back(-inner);
    for (std::size_t k = steps.size(); k-- > 0;) steps.push_back(-steps[k]);
    const int n = int(steps.size());
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.0f, 1.0f}) {
            const auto base = static_cast<std::uint16_t>(m.vertices.size());
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    Vec3 p{};
                    (&p.x)[axis] = s * h;
                    (&p.x)[(axis + 1) % 3] = steps[std::size_t(i)];
                    (&p.x)[(axis + 2) % 3] = steps[std::size_t(j)];
                    const Vec3 core{std::clamp(p.x, -inner, inner), std::clamp(p.y, -inner, inner),
                                    std::clamp(p.z, -inner, inner)};
                    const Vec3 normal = normalized(p - core);
                    m.vertices.push_back({core + normal * bevel, normal});
                }
            }
            for (int i = 0; i + 1 < n; ++i) {
                for (int j = 0; j + 1 < n; ++j) {
                    auto at = [&](int a, int b) { return static_cast<std::uint16_t>(base + a * n + b); };
                    add_triangle(m, at(i, j), at(i + 1, j), at(i + 1, j + 1));
                    add_triangle(m, at(i, j), at(i + 1, j + 1), at(i, j + 1));
                }
            }
        }
    }
    return m;
}

// A profile of flat caps turning into the side through quarter circles.
MeshData make_rounded_cylinder() {
    MeshData m;
    const float r = 0.5f, h = 1.0f;
    std::vector<ProfilePoint> rows{{0, -h, {0, -1}}};
    for (float centre_y : {-h + bevel, h - bevel}) {
        const bool lower = centre_y < 0;
        for (int k = 0; k <= bevel_steps; ++k) {
            const float a = (lower ? float(k - bevel_steps) : float(k)) / bevel_steps * pi / 2;  // -90° … 0° or 0° … 90°
            rows.push_back({r - bevel + bevel * std::cos(a), centre_y + bevel * std::sin(a), {std::cos(a), std::sin(a)}});
        }
    }
    rows.push_back({0, h, {0, 1}});
    add_revolution(m, rows);
    return m;
}

MeshData make_wedge() {
    MeshData m;
    const float h = 0.5f;
    // Bottom, back and the slope are quads; the two sides are triangles.
    add_quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    add_quad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    add_quad(m, {-h, -h, h}, {h, -h, h}, {h, h, -h}, {-h, h, -h}, normalized(Vec3{0, 1, 1}));
    for (float x : {-h, h}) {
        const auto base = static_cast<std::uint16_t>(m.vertices.size());
        for (Vec3 p : {Vec3{x, -h, -h}, Vec3{x, -h, h}, Vec3{x, h, -h}}) m.vertices.push_back({p, {x * 2, 0, 0}});
        add_triangle(m, base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2));
    }
    // add_quad keeps the corner order it is given, so turn any quad triangle that faces inwards.
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
        if (dot(cross(b.position - a.position, c.position - a.position), a.normal) < 0)
            std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
    return m;
}

}  // namespace

const MeshData& mesh_data(MeshKind kind) {
    static const std::array<MeshData, mesh_kind_count> meshes{
        make_box(),  make_sphere(),       make_capsule(),          make_cylinder(), make_plane(),
        make_cone(), make_rounded_box(), make_rounded_cylinder(), make_wedge()};
    return meshes[static_cast<std::size_t>(kind)];
}

float mesh_bounding_radius(MeshKind kind) {
    static const std::array<float, mesh_kind_count> radii = [] {
        std::array<float, mesh_kind_count> r{};
        for (int k = 0; k < mesh_kind_count; ++k)
            for (const MeshVertex& v : mesh_data(static_cast<MeshKind>(k)).vertices)
                r[std::size_t(k)] = std::max(r[std::size_t(k)], length(v.position));
        return r;
    }();
    return radii[static_cast<std::size_t>(kind)];
}

const MeshBounds& mesh_bounds(MeshKind kind) {
    static const std::array<MeshBounds, mesh_kind_count> bounds = [] {
        std::array<MeshBounds, mesh_kind_count> b{};
        for (int k = 0; k < mesh_kind_count; ++k) {
            MeshBounds& out = b[std::size_t(k)];
            out.min = out.max = mesh_data(static_cast<MeshKind>(k)).vertices.front().position;
            for (const MeshVertex& v : mesh_data(static_cast<MeshKind>(k)).vertices) {
                out.min = {std::min(out.min.x, v.position.x), std::min(out.min.y, v.position.y), std::min(out.min.z, v.position.z)};
                out.max = {std::max(out.max.x, v.position.x), std::max(out.max.y, v.position.y), std::max(out.max.z, v.position.z)};
            }
        }
        return b;
    }();
    return bounds[static_cast<std::size_t>(kind)];
}

}  // namespace platform::render
