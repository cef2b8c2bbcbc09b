// The built-in procedural meshes, as CPU-side vertex and index lists. Sizes follow the usual
// engine primitives so that a transform's scale gives the size in world units: box 1 × 1 × 1,
// sphere 1 across, capsule and cylinder 1 across and 2 tall, cone 1 across and 1 tall, plane
// 10 × 10 facing up. All are centred on their origin.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/vector.hpp"

namespace platform::render {

enum class MeshKind { box, sphere, capsule, cylinder, plane, cone };
inline constexpr int mesh_kind_count = 6;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

// Triangles are wound so that cross(b - a, c - a) points out of the surface.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

const MeshData& mesh_data(MeshKind kind);

}  // namespace platform::render
