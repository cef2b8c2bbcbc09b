// Inside the navigation module only: the triangles gathered from the scene's sources and the
// Recast build that turns them into a Detour mesh (one tile covering the whole scene).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/nav_mesh_settings.hpp"

class dtNavMesh;

namespace platform {
class Engine;
}

namespace platform::navigation {

struct NavGeometry {
    std::vector<float> vertices;           // x, y, z per vertex, world space
    std::vector<int> triangles;            // three vertex indices each
    std::vector<unsigned char> walkable;   // per triangle: 1 when its source is walkable
    // Footprints of obstacles: a convex outline (x, y, z per point; y unused) and a height range.
    struct Hole {
        std::vector<float> outline;
        float min_y = 0, max_y = 0;
    };
    std::vector<Hole> holes;
    int skipped_sources = 0;  // sources with unusable numbers
};

// Every active, enabled source's world-space triangles.
NavGeometry collect_geometry(const Engine& engine);

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavBuildResult {
    NavMeshPtr mesh;        // null when nothing walkable came out, or on failure
    int polygons = 0;
    std::string error;      // why a build with walkable input failed
};

NavBuildResult build_nav_mesh(const NavGeometry& geometry, const NavBuildSettings& settings);

}  // namespace platform::navigation
