// The navigation system: builds the scene's navigation mesh when a scene loads and moves every
// enabled NavMeshAgent over it as one crowd, once per frame in the animation phase.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/math/vector.hpp"
#include "platform/runtime/engine_system.hpp"

namespace platform::navigation {

class NavMeshAgent;

struct NavMeshStats {
    int source_triangles = 0;
    int polygons = 0;              // 0: no mesh
    double build_milliseconds = 0;
};

class NavigationWorld final : public EngineSystem {
public:
    explicit NavigationWorld(Engine& engine);
    ~NavigationWorld() override;

    // Builds the mesh from the active NavMeshSource objects now (settings from the first active
    // NavMeshSettings, defaults otherwise) and puts every enabled agent back on it, re-planning
    // their paths. False when nothing walkable came out.
    bool rebuild();
    // A source was switched on or off: the mesh is built again before agents next move (once,
    // however many sources changed in between).
    void mark_stale();
    bool has_mesh() const;
    const NavMeshStats& stats() const;

    // The nearest point of the mesh within `max_distance` of `point` along each axis.
    std::optional<Vec3> nearest_point(Vec3 point, float max_distance = 5) const;
    // Corner points of the shortest path between the mesh points nearest to `from` and `to`.
    // When `to` cannot be reached the path ends at the reachable point closest to it; empty when
    // either end is off the mesh.
    std::vector<Vec3> find_path(Vec3 from, Vec3 to) const;

    // Agents moving on the mesh now (enabled agents wait off it while there is no mesh).
    int active_agent_count() const;

    void on_animate(float dt) override;
    void on_scene_unloading() override;
    void on_scene_loaded() override;

private:
    friend class NavMeshAgent;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::navigation
