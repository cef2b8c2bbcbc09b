// The built-in procedural meshes, as CPU-side vertex and index lists. Sizes follow the usual
// engine primitives so that a transform's scale gives the size in world units: box 1 × 1 × 1,
// sphere 1 across, capsule and cylinder 1 across and 2 tall, cone 1 across and 1 tall, plane
// 10 × 10 facing up. The model-building kinds keep those sizes: a rounded box is a box with
// rounded edges and corners, a rounded cylinder a cylinder with rounded rims (wheels, barrels,
// limbs' joints), a wedge a box cut along its diagonal from the bottom front edge to the top back
// edge (ramps, wings, fins, roofs). All are centred on their bounding box's centre.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/vector.hpp"

namespace platform::render {

enum class MeshKind { box, sphere, capsule, cylinder, plane, cone, rounded_box, rounded_cylinder, wedge };
inline constexpr int mesh_kind_count = 9;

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

// Radius of the sphere around the origin that holds the unit mesh of `kind`.
float mesh_bounding_radius(MeshKind kind);

// The box, in the mesh's own axes, that holds the unit mesh of `kind`.
struct MeshBounds {
    Vec3 min, max;
};
const MeshBounds& mesh_bounds(MeshKind kind);

}  // namespace platform::render
