// Inside the navigation module only: the mesh, its query object and the crowd behind
// NavigationWorld, shared by the world and the agent component. Game code reaches navigation
// through the headers one folder up.
#pragma once

#ifndef AXESTORM_PLATFORM_INTERNALS
#error "platform/navigation/internal/navigation_world_impl.hpp is internal to the engine host; include platform/navigation/*.hpp instead"
#endif

#include <vector>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "platform/navigation/nav_mesh_build.hpp"
#include "platform/navigation/navigation_world.hpp"

namespace platform::navigation {

struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

struct NavigationWorld::Impl {
    explicit Impl(Engine& e) : engine(e) {}

    Engine& engine;
    NavMeshPtr mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;  // declared after the mesh: it goes first
    int capacity = 64;
    float max_agent_radius = 1;
    dtQueryFilter filter;
    std::vector<NavMeshAgent*> agents;  // enabled agents, on the crowd or waiting for a mesh
    NavMeshStats stats;
    bool stale = false;  // a source was switched on or off since the last build

    void add(NavMeshAgent& agent);
    void remove(NavMeshAgent& agent);
    // Puts the agent on the crowd at the mesh point nearest `at`; false when there is none.
    bool place(NavMeshAgent& agent, Vec3 at);
    void take_off(NavMeshAgent& agent);
    // A fresh crowd with room for at least `wanted` agents, every enabled agent placed again.
    void reset_crowd(int wanted);
    // Plans the agent's path to its destination; `fresh` starts over rather than adjusting the
    // current path.
    bool request(NavMeshAgent& agent, bool fresh = false);
    dtCrowdAgentParams params_for(const NavMeshAgent& agent, float max_speed) const;
    dtPolyRef nearest(Vec3 point, Vec3 half_extents, Vec3& on_mesh) const;
    // Path length from the agent to its goal when the goal is among its next corners.
    float distance_to_visible_goal(const dtCrowdAgent& crowd_agent) const;
    void steer(NavMeshAgent& agent);
    void follow(NavMeshAgent& agent, float dt);
};

}  // namespace platform::navigation
