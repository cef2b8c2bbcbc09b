#include "platform/render/mesh_data.hpp"

#include <array>
#include <cmath>

#include "platform/math/helpers.hpp"

namespace platform::render {

namespace {

constexpr float pi = 3.14159265f;
// Few segments on purpose: the game is drawn on phone-class GPUs and, in CI, in software.
constexpr int round_segments = 16;
constexpr int sphere_rings = 12;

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

}  // namespace

const MeshData& mesh_data(MeshKind kind) {
    static const std::array<MeshData, mesh_kind_count> meshes{make_box(),      make_sphere(), make_capsule(),
                                                              make_cylinder(), make_plane(),  make_cone()};
    return meshes[static_cast<std::size_t>(kind)];
}

}  // namespace platform::render
