// The navigation system: mesh builds, the crowd and the per-frame move of every agent.
//
// Sections: building · agents on the crowd · the frame · queries.
#include "platform/navigation/navigation_world.hpp"

#include <chrono>
#include <cmath>
#include <limits>

#include "platform/math/helpers.hpp"
#include "platform/navigation/nav_mesh.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/navigation/nav_mesh_settings.hpp"
#include "platform/navigation/internal/navigation_world_impl.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/services/log.hpp"

namespace platform::navigation {
namespace {

// How far from the mesh an agent or a destination may be and still be put on it.
constexpr Vec3 snap_extents{5, 5, 5};
// Below this the agent has arrived, even with no stopping distance.
constexpr float arrival_epsilon = 0.02f;

const float* raw(const Vec3& v) { return &v.x; }

// On its path, or on it while the crowd re-plans it (after the mesh under it changed).
bool following_path(const dtCrowdAgent& a) {
    return a.targetState == DT_CROWDAGENT_TARGET_VALID ||
           (a.targetReplan && (a.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                               a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                               a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH));
}
Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

NavigationWorld::NavigationWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

NavigationWorld::~NavigationWorld() {
    for (NavMeshAgent* agent : impl_->agents) {
        agent->world_ = nullptr;
        agent->crowd_index_ = agent->list_index_ = -1;
    }
}

// ---- building -------------------------------------------------------------------------------------

bool NavigationWorld::rebuild() {
    Impl& w = *impl_;
    w.stale = false;
    const auto started = std::chrono::steady_clock::now();
    NavBuildSettings settings;
    if (auto* scene_settings = w.engine.find_object_of_type<NavMeshSettings>()) settings = scene_settings->values();
    NavGeometry geometry = collect_geometry(w.engine);
    NavBuildResult built = build_nav_mesh(geometry, settings);

    w.crowd.reset();
    w.query.reset();
    w.mesh = std::move(built.mesh);
    for (NavMeshAgent* agent : w.agents) agent->crowd_index_ = -1;
    if (!built.error.empty()) log::error("The navigation mesh was not built: {}", built.error);
    if (w.mesh) {
        w.query.reset(dtAllocNavMeshQuery());
        if (!w.query || dtStatusFailed(w.query->init(w.mesh.get(), 2048))) {
            log::error("The navigation mesh was not built: out of memory for its queries");
            w.query.reset();
            w.mesh.reset();
        }
    }
    w.stats.source_triangles = int(geometry.triangles.size() / 3);
    w.stats.polygons = w.mesh ? built.polygons : 0;
    if (w.mesh) {
        w.max_agent_radius = std::max(1.0f, settings.agent_radius * 2);
        w.reset_crowd(w.capacity);
    }
    w.stats.build_milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (w.mesh)
        log::debug("Navigation mesh: {} polygons from {} triangles in {:.1f} ms", w.stats.polygons,
                   w.stats.source_triangles, w.stats.build_milliseconds);
    return w.mesh != nullptr;
}

void NavigationWorld::mark_stale() { impl_->stale = true; }

bool NavigationWorld::has_mesh() const { return impl_->mesh != nullptr; }
const NavMeshStats& NavigationWorld::stats() const { return impl_->stats; }
int NavigationWorld::active_agent_count() const {
    int n = 0;
    for (NavMeshAgent* agent : impl_->agents) n += agent->crowd_index_ >= 0;
    return n;
}

// The old mesh goes with the old scene, so that the new scene's agents, enabled before the new
// mesh is built, wait for it instead of snapping to the old one.
void NavigationWorld::on_scene_unloading() {
    Impl& w = *impl_;
    w.crowd.reset();
    w.query.reset();
    w.mesh.reset();
    w.stats = {};
    for (NavMeshAgent* agent : w.agents) agent->crowd_index_ = -1;
}

void NavigationWorld::on_scene_loaded() { rebuild(); }

// ---- agents on the crowd --------------------------------------------------------------------------

void NavigationWorld::Impl::add(NavMeshAgent& agent) {
    if (agent.list_index_ >= 0) return;
    agent.list_index_ = int(agents.size());
    agents.push_back(&agent);
    if (crowd) place(agent, agent.transform().position());
}

void NavigationWorld::Impl::remove(NavMeshAgent& agent) {
    if (agent.list_index_ < 0) return;
    take_off(agent);
    NavMeshAgent* last = agents.back();
    agents[agent.list_index_] = last;
    last->list_index_ = agent.list_index_;
    agents.pop_back();
    agent.list_index_ = -1;
}

void NavigationWorld::Impl::take_off(NavMeshAgent& agent) {
    if (agent.crowd_index_ >= 0 && crowd) crowd->removeAgent(agent.crowd_index_);
    agent.crowd_index_ = -1;
}

bool NavigationWorld::Impl::place(NavMeshAgent& agent, Vec3 at) {
    take_off(agent);
    if (!crowd) return false;
    Vec3 on_mesh;
    if (!nearest(at, snap_extents, on_mesh)) {
        log::warning("NavMeshAgent on '{}' is too far from the navigation mesh to be put on it",
                     agent.game_object().path());
        return false;
    }
    const dtCrowdAgentParams params = params_for(agent, agent.stopped_ ? 0 : agent.speed);
    int index = crowd->addAgent(raw(on_mesh), &params);
    if (index < 0) {
        reset_crowd(capacity * 2);  // places this agent too
        return agent.crowd_index_ >= 0;
    }
    agent.crowd_index_ = index;
    Transform& t = agent.transform();
    t.set_position(on_mesh);
    agent.synced_revision_ = t.revision();
    agent.synced_position_ = t.position();
    if (agent.has_destination_) request(agent, true);
    return true;
}

void NavigationWorld::Impl::reset_crowd(int wanted) {
    crowd.reset();
    for (NavMeshAgent* agent : agents) agent->crowd_index_ = -1;
    if (!mesh) return;
    capacity = std::max(wanted, 16);
    while (capacity < int(agents.size()) + 1) capacity *= 2;
    crowd.reset(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, max_agent_radius, mesh.get())) {
        log::error("The navigation crowd could not be made for {} agents", capacity);
        crowd.reset();
        return;
    }
    // Sampled velocity avoidance, adaptive: good avoidance at a modest cost per agent.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    const std::vector<NavMeshAgent*> all = agents;
    for (NavMeshAgent* agent : all) place(*agent, agent->transform().position());
}

dtCrowdAgentParams NavigationWorld::Impl::params_for(const NavMeshAgent& agent, float max_speed) const {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.01f, std::isfinite(agent.radius) ? agent.radius : 0.5f);
    p.height = std::max(0.01f, std::isfinite(agent.height) ? agent.height : 2.0f);
    p.maxAcceleration = std::isfinite(agent.acceleration) ? std::max(0.0f, agent.acceleration) : 0.0f;
    p.maxSpeed = std::isfinite(max_speed) ? std::max(0.0f, max_speed) : 0.0f;
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    // No separation push: it holds agents off their destinations when others stand near them;
    // velocity sampling and the crowd's collision step keep them apart.
    p.separationWeight = 0;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

dtPolyRef NavigationWorld::Impl::nearest(Vec3 point, Vec3 half_extents, Vec3& on_mesh) const {
    if (!query) return 0;
    dtPolyRef ref = 0;
    float found[3];
    if (dtStatusFailed(query->findNearestPoly(raw(point), raw(half_extents), &filter, &ref, found)) || !ref) return 0;
    on_mesh = vec(found);
    return ref;
}

bool NavigationWorld::Impl::request(NavMeshAgent& agent, bool fresh) {
    if (agent.crowd_index_ < 0) return false;
    Vec3 goal;
    dtPolyRef ref = nearest(agent.destination_, snap_extents, goal);
    if (!ref) return false;
    const dtCrowdAgent& a = *crowd->getAgent(agent.crowd_index_);
    const bool following = a.targetState != DT_CROWDAGENT_TARGET_NONE && a.targetState != DT_CROWDAGENT_TARGET_FAILED &&
                           a.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
    if (!fresh && agent.has_destination_) {
        // Game code often sets the destination every frame (a chaser aims at its target's current
        // place): the same point changes nothing, and a point the path's end can slide to over
        // the mesh moves the end there; only a jump elsewhere plans the path afresh.
        if ((following || agent.arrived_) && distance(goal, agent.goal_) < 0.01f) return true;
        if (a.targetState == DT_CROWDAGENT_TARGET_VALID) {
            dtCrowdAgent& e = *crowd->getEditableAgent(agent.crowd_index_);
            if (e.corridor.moveTargetPosition(raw(goal), query.get(), crowd->getFilter(0)) &&
                dtVdist(e.corridor.getTarget(), raw(goal)) < 0.01f) {
                e.targetRef = e.corridor.getLastPoly();
                dtVcopy(e.targetPos, e.corridor.getTarget());
                agent.goal_ = goal;
                agent.arrived_ = false;
                return true;
            }
        }
    }
    if (!crowd->requestMoveTarget(agent.crowd_index_, ref, raw(goal))) return false;
    agent.goal_ = goal;
    agent.arrived_ = false;
    return true;
}

// ---- the frame ------------------------------------------------------------------------------------

float NavigationWorld::Impl::distance_to_visible_goal(const dtCrowdAgent& a) const {
    if (a.ncorners == 0 || !(a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END))
        return std::numeric_limits<float>::infinity();
    float d = dtVdist2D(a.npos, &a.cornerVerts[0]);
    for (int i = 1; i < a.ncorners; ++i) d += dtVdist2D(&a.cornerVerts[(i - 1) * 3], &a.cornerVerts[i * 3]);
    return d;
}

// Before the crowd moves: the speed limit for stopping and braking. Over the last two radii of a
// path the crowd scales every agent's speed down with the distance left, which never quite
// arrives; there the limit is raised to cancel that, so the agent keeps its own braking curve (or
// its full speed without braking), and velocity sampling, which would sample up to the raised
// limit, is left out.
void NavigationWorld::Impl::steer(NavMeshAgent& agent) {
    const dtCrowdAgent& a = *crowd->getAgent(agent.crowd_index_);
    float max_speed = agent.stopped_ ? 0 : agent.speed;
    dtCrowdAgentParams p = params_for(agent, max_speed);
    if (agent.has_destination_ && !agent.arrived_ && !agent.stopped_ && following_path(a)) {
        const float to_goal = distance_to_visible_goal(a);
        float desired = p.maxSpeed;
        if (agent.auto_braking) {
            const float room = std::max(0.0f, to_goal - std::max(0.0f, agent.stopping_distance));
            if (std::isfinite(room)) desired = std::min(desired, std::sqrt(2 * p.maxAcceleration * room));
        }
        const float slow_zone = 2 * p.radius;
        if (to_goal < slow_zone) {
            desired /= std::max(to_goal / slow_zone, 1e-3f);
            p.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
        }
        p.maxSpeed = desired;
    }
    const dtCrowdAgentParams& q = a.params;
    if (p.radius != q.radius || p.height != q.height || p.maxAcceleration != q.maxAcceleration ||
        p.maxSpeed != q.maxSpeed || p.updateFlags != q.updateFlags)
        crowd->updateAgentParameters(agent.crowd_index_, &p);
}

// After the crowd moved: the object follows, turns toward its travel, and arrival is noticed.
void NavigationWorld::Impl::follow(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent& a = *crowd->getAgent(agent.crowd_index_);
    Transform& t = agent.transform();
    t.set_position(vec(a.npos));
    const Vec3 flat{a.vel[0], 0, a.vel[2]};
    if (length_squared(flat) > 1e-6f && agent.angular_speed > 0) {
        const float heading = std::atan2(flat.x, flat.z) * 57.29578f;
        const float turn = delta_angle(t.euler_angles().y, heading);
        const float limit = agent.angular_speed * dt;
        if (std::abs(turn) > 1e-4f) t.set_rotation(Quat::angle_axis(clamp(turn, -limit, limit), Vec3::up()) * t.rotation());
    }
    if (agent.has_destination_ && !agent.arrived_) {
        // Without braking it stops once the next frame would carry it past the stopping distance.
        float reach = std::max(agent.stopping_distance, arrival_epsilon);
        if (!agent.auto_braking) reach += length(Vec3{a.vel[0], 0, a.vel[2]}) * dt;
        if (following_path(a) && distance_to_visible_goal(a) <= reach) {
            crowd->resetMoveTarget(agent.crowd_index_);
            agent.arrived_ = true;
            agent.rest_ = vec(a.npos);
        }
    } else if (agent.has_destination_ && !agent.stopped_ && dtVdist2D(a.npos, raw(agent.rest_)) > a.params.radius) {
        // Pushed away from where it came to rest (by agents passing): walk back.
        request(agent, true);
    }
    agent.synced_revision_ = t.revision();
    agent.synced_position_ = t.position();
}

void NavigationWorld::on_animate(float dt) {
    Impl& w = *impl_;
    // Levels switch their play areas on after the scene has loaded; their ground and obstacles
    // count from then on.
    if (w.stale) rebuild();
    if (!w.crowd || !(dt > 0)) return;
    // Agents whose objects were moved by code since the last frame start again from there (turning
    // them is fine).
    std::vector<NavMeshAgent*> moved;
    for (NavMeshAgent* agent : w.agents) {
        if (agent->crowd_index_ < 0 || agent->transform().revision() == agent->synced_revision_) continue;
        if (distance(agent->transform().position(), agent->synced_position_) > 1e-4f) moved.push_back(agent);
        else agent->synced_revision_ = agent->transform().revision();
    }
    for (NavMeshAgent* agent : moved) w.place(*agent, agent->transform().position());
    for (NavMeshAgent* agent : w.agents)
        if (agent->crowd_index_ >= 0) w.steer(*agent);
    w.crowd->update(dt, nullptr);
    for (NavMeshAgent* agent : w.agents)
        if (agent->crowd_index_ >= 0) w.follow(*agent, dt);
}

// ---- queries --------------------------------------------------------------------------------------

std::optional<Vec3> NavigationWorld::nearest_point(Vec3 point, float max_distance) const {
    Vec3 on_mesh;
    if (!(max_distance >= 0) || !impl_->nearest(point, {max_distance, max_distance, max_distance}, on_mesh))
        return std::nullopt;
    return on_mesh;
}

std::vector<Vec3> NavigationWorld::find_path(Vec3 from, Vec3 to) const {
    const Impl& w = *impl_;
    Vec3 start, end;
    const dtPolyRef start_ref = w.nearest(from, snap_extents, start);
    const dtPolyRef end_ref = w.nearest(to, snap_extents, end);
    if (!start_ref || !end_ref) return {};
    constexpr int max_polys = 1024;
    std::vector<dtPolyRef> polys(max_polys);
    int count = 0;
    if (dtStatusFailed(w.query->findPath(start_ref, end_ref, raw(start), raw(end), &w.filter, polys.data(), &count, max_polys)) ||
        count == 0)
        return {};
    // A partial path ends on the polygon closest to the goal; aim at its nearest point.
    if (polys[count - 1] != end_ref) w.query->closestPointOnPoly(polys[count - 1], raw(end), &end.x, nullptr);
    std::vector<float> corners(max_polys * 3);
    int corner_count = 0;
    if (dtStatusFailed(w.query->findStraightPath(raw(start), raw(end), polys.data(), count, corners.data(), nullptr,
                                                 nullptr, &corner_count, max_polys)))
        return {};
    std::vector<Vec3> out;
    for (int i = 0; i < corner_count; ++i) out.push_back(vec(&corners[i * 3]));
    return out;
}

bool NavMesh::rebuild(Engine& engine) { return engine.system<NavigationWorld>().rebuild(); }
bool NavMesh::exists(Engine& engine) { return engine.system<NavigationWorld>().has_mesh(); }
std::optional<Vec3> NavMesh::sample_position(Engine& engine, Vec3 point, float max_distance) {
    return engine.system<NavigationWorld>().nearest_point(point, max_distance);
}
std::vector<Vec3> NavMesh::calculate_path(Engine& engine, Vec3 from, Vec3 to) {
    return engine.system<NavigationWorld>().find_path(from, to);
}

}  // namespace platform::navigation
