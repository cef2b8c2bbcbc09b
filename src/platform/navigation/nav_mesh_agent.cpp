/*
 * Connects an agent component to the crowd simulation: enabling it registers with the engine's
 * NavigationWorld, and later calls either pass requests to that world's Impl or read the agent's
 * crowd entry. A negative crowd_index_ means there is no such entry, so the methods that read one
 * test it first. A destination can outlive that state, which is why has_destination_ is tracked
 * apart from the crowd's own target.
 */
#include "platform/navigation/nav_mesh_agent.hpp"

#include <limits>

#include "platform/navigation/internal/navigation_world_impl.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

namespace platform::navigation {
namespace {
// Infinity makes a test such as remaining_distance() <= stopping_distance fail while the distance
// is not known.
constexpr float unknown = std::numeric_limits<float>::infinity();

bool pending(const dtCrowdAgent& a) {
    return a.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}
}  // namespace

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::on_enable() {
    world_ = &engine().system<NavigationWorld>();
    world_->impl_->add(*this);
}

void NavMeshAgent::on_disable() {
    // world_ is null until the first on_enable(), and stays set afterwards, so on_destroy() can
    // call remove() again for the same agent.
    if (world_) world_->impl_->remove(*this);
    has_destination_ = arrived_ = false;
}

void NavMeshAgent::on_destroy() {
    if (world_) world_->impl_->remove(*this);
}

bool NavMeshAgent::set_destination(Vec3 target) {
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return false;
    if (crowd_index_ < 0) {
        destination_ = target;
        has_destination_ = true;
        arrived_ = false;
        return false;
    }
    // request() takes no target, only the agent, so the new destination is stored first and put
    // back if planning is refused.
    const Vec3 previous = destination_;
    destination_ = target;
    if (!world_->impl_->request(*this)) {
        destination_ = previous;
        return false;
    }
    has_destination_ = true;
    return true;
}

void NavMeshAgent::reset_path() {
    has_destination_ = arrived_ = false;
    if (crowd_index_ >= 0) world_->impl_->crowd->resetMoveTarget(crowd_index_);
}

float NavMeshAgent::remaining_distance() const {
    if (!has_destination_) return 0;
    if (crowd_index_ < 0) return unknown;
    const NavigationWorld::Impl& w = *world_->impl_;
    const dtCrowdAgent& a = *w.crowd->getAgent(crowd_index_);
    // A replan still has the earlier corridor to measure, so only a first-time plan or a failed
    // target counts as unknown.
    if ((pending(a) && !a.targetReplan) || a.targetState == DT_CROWDAGENT_TARGET_FAILED) return unknown;
    const dtPolyRef* path = a.corridor.getPath();
    const int path_count = a.corridor.getPathCount();
    if (path_count == 0) return unknown;
    constexpr int max_corners = 256;
    float corners[max_corners * 3];
    int count = 0;
    if (dtStatusFailed(w.query->findStraightPath(a.npos, a.corridor.getTarget(), path, path_count, corners, nullptr,
                                                 nullptr, &count, max_corners)) ||
        count == 0)
        return unknown;
    // Sums the legs from the agent through each corner: at (0, 0, 0) with corners (0, 0, 0), (3,
    // 0, 0) and (3, 0, 4), the result is 0 + 3 + 4 = 7.
    float d = dtVdist(a.npos, corners);
    for (int i = 1; i < count; ++i) d += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
    return d;
}

Vec3 NavMeshAgent::velocity() const {
    if (crowd_index_ < 0) return {};
    const float* v = world_->impl_->crowd->getAgent(crowd_index_)->vel;
    return {v[0], v[1], v[2]};
}

bool NavMeshAgent::has_path() const {
    if (!has_destination_ || crowd_index_ < 0) return false;
    const dtCrowdAgent& a = *world_->impl_->crowd->getAgent(crowd_index_);
    // A replan counts as having a path. So does an arrived agent whose crowd target is empty, as
    // long as its destination is kept.
    return a.targetState == DT_CROWDAGENT_TARGET_VALID || (pending(a) && a.targetReplan) ||
           (a.targetState == DT_CROWDAGENT_TARGET_NONE && arrived_);
}

bool NavMeshAgent::path_pending() const {
    return has_destination_ && crowd_index_ >= 0 && pending(*world_->impl_->crowd->getAgent(crowd_index_));
}

bool NavMeshAgent::warp(Vec3 position) {
    // Tests for a crowd rather than crowd_index_, so an agent waiting off the mesh can be warped
    // onto it.
    if (!world_ || !world_->impl_->crowd) return false;
    Vec3 on_mesh;
    if (!world_->impl_->nearest(position, {5, 5, 5}, on_mesh)) return false;
    return world_->impl_->place(*this, on_mesh);
}

}  // namespace platform::navigation

using platform::navigation::NavMeshAgent;
// These strings are the names seen through reflection, so renaming a member must leave them alone.
// is_stopped is a property because its field is private.
AXESTORM_REGISTER_TYPE_NAMED(NavMeshAgent, "NavMeshAgent") {
    type.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angular_speed", &NavMeshAgent::angular_speed)
        .field("stopping_distance", &NavMeshAgent::stopping_distance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("auto_braking", &NavMeshAgent::auto_braking)
        .property("is_stopped", &NavMeshAgent::is_stopped, &NavMeshAgent::set_stopped)
        .method("ResetPath", &NavMeshAgent::reset_path);
}
