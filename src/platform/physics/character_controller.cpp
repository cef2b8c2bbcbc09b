// The capsule mover: a kinematic sweep-and-slide. Each move lifts by the step height (when it
// walked on ground last time), slides the horizontal part along what it meets, then drops back
// down by the lift plus any downward motion. Sweeps never stop at trigger volumes.
#include "platform/physics/character_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/helpers.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/internal/world_state.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace platform::physics {

using namespace detail;

namespace {

constexpr int max_slides = 4;

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self = nullptr;
    const Transform* carrier = nullptr;
    std::uint32_t mask = all_layers;
    btVector3 direction;
    btVector3 normal;
    btVector3 point;
    const btCollisionObject* hit = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Body* body = body_of(object);
        if (object == self || !body) return false;
        if (object->getUserIndex() & bit_trigger) return false;
        if (!(std::uint32_t(proxy->m_collisionFilterGroup) & mask)) return false;
        // What the mover carries (colliders below it) moves with it and never blocks it.
        return !body->object->transform().is_child_of(*carrier);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        const btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we are moving away from or along do not stop us.
        if (n.dot(direction) >= -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
            point = r.m_hitPointLocal;  // world space for sweeps, despite the name
            hit = r.m_hitCollisionObject;
        }
        return r.m_hitFraction;
    }
};

// A ray that ignores the mover itself and trigger volumes.
struct ProbeCallback : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* self;
    ProbeCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != self && body_of(object) && !(object->getUserIndex() & bit_trigger);
    }
};

// Collects how far the mover sits inside solid things, as pushes out of them.
struct OverlapPush : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    const Transform* carrier;
    std::uint32_t mask;
    btVector3 push{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Body* body = body_of(object);
        if (object == self || !body || (object->getUserIndex() & bit_trigger)) return false;
        if (!(std::uint32_t(proxy->m_collisionFilterGroup) & mask)) return false;
        return !body->object->transform().is_child_of(*carrier);
    }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (p.getDistance() >= 0) return 0;
        // The normal points from the second object towards the first.
        const btVector3 out = a->getCollisionObject() == self ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
        const btVector3 step = out * -p.getDistance();
        // Keep the largest push along each axis, so two contacts with one wall do not add up.
        for (int k = 0; k < 3; ++k)
            if (std::abs(step[k]) > std::abs(push[k])) push[k] = step[k];
        return 0;
    }
};

struct Hit {
    bool hit = false;
    float fraction = 1;
    Vec3 normal;
    Vec3 point;
};

struct Sweeper {
    WorldState& state;
    const btConvexShape& shape;
    const btCollisionObject* self;
    std::uint32_t mask;

    // Whether the ground just beyond `edge` (a point the capsule rests on), seen from the
    // capsule's axis at `axis`, is flat enough to stand on: the top of a step, not a slope.
    bool flat_beyond(Vec3 edge, Vec3 axis, float walkable) const {
        const Vec3 outward = normalized(Vec3{edge.x - axis.x, 0, edge.z - axis.z});
        const Vec3 from = edge + outward * 0.02f + Vec3{0, 0.05f, 0};
        const Vec3 to = from - Vec3{0, 0.15f, 0};
        ProbeCallback cb(to_bt(from), to_bt(to), self);
        state.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
        return cb.hasHit() && cb.m_hitNormalWorld.normalized().y() > walkable;
    }

    // Moves the capsule at `center` out of anything solid it sits in; returns the new centre.
    Vec3 depenetrate(btCollisionObject& mover, Vec3 center) const {
        for (int i = 0; i < 4; ++i) {
            OverlapPush cb;
            cb.self = self;
            cb.carrier = &body_of(self)->object->transform();
            cb.mask = mask;
            state.world.contactTest(&mover, cb);
            if (cb.push.length2() < 1e-8f) break;
            center += from_bt(cb.push);
            mover.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(center)));
        }
        return center;
    }

    Hit operator()(Vec3 from, Vec3 to) const {
        const Vec3 d = to - from;
        if (length_squared(d) < 1e-12f) return {};
        SweepCallback cb;
        cb.self = self;
        cb.carrier = &body_of(self)->object->transform();
        cb.mask = mask;
        cb.direction = to_bt(d).normalized();
        state.world.convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), to_bt(from)),
                                    btTransform(btQuaternion::getIdentity(), to_bt(to)), cb);
        if (!cb.hit) return {};
        return {true, cb.m_closestHitFraction, from_bt(cb.normal.normalized()), from_bt(cb.point)};
    }
};

}  // namespace

Vec3 CharacterController::world_center() const {
    const Transform& t = transform();
    return t.position() + t.rotation() * center();
}

void CharacterController::set_height(float height) {
    height_ = std::max(0.0f, height);
    shape_changed();
}

void CharacterController::set_radius(float radius) {
    radius_ = std::max(0.0f, radius);
    shape_changed();
}

void CharacterController::build_shape(detail::ShapeBuilder& out, Vec3) const {
    // The mover keeps its own size whatever the object's scale.
    out.shape = std::make_unique<btCapsuleShape>(radius_, std::max(0.0f, height_ - 2 * radius_));
}

CollisionFlags CharacterController::move(Vec3 motion) {
    PhysicsWorld* w = world();
    Body* b = body();
    if (!w || !b) {
        log::warning("CharacterController.move on '{}' while it is not active", game_object().path());
        return CollisionFlags::none;
    }
    if (length(motion) < min_move_distance_) {
        velocity_ = {};
        return flags_;
    }
    w->sync_from_objects();
    WorldState& s = w->state();
    const Sweeper sweep{s, static_cast<const btConvexShape&>(*b->bt->getCollisionShape()), &*b->bt,
                        s.masks[std::clamp(b->layer, 0, 31)]};
    const float walkable = std::cos(slope_limit_ * deg2rad);
    const bool was_grounded = has(flags_, CollisionFlags::below);
    CollisionFlags flags = CollisionFlags::none;

    // Start clear of whatever something else pushed the mover into.
    b->bt->setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(world_center())));
    const Vec3 start = sweep.depenetrate(*b->bt, world_center());
    const float foot = start.y - height_ * 0.5f;
    const Vec3 horizontal{motion.x, 0, motion.z};
    const float rise = std::max(0.0f, motion.y);
    const float fall = std::max(0.0f, -motion.y);

    // One try at the move; with `stepping` it is lifted by the step height first. Returns false
    // when the lifted try came down on something higher than a step (the edge of a tall block).
    Vec3 pos;
    auto attempt = [&](bool stepping) {
        pos = start;
        flags = CollisionFlags::none;

        // 1. Up: the upward motion, or the step lift.
        float lift = 0;
        if (const float up = stepping ? step_offset_ : rise; up > 0) {
            const Hit h = sweep(pos, pos + Vec3{0, up, 0});
            const float travel = h.hit ? std::max(0.0f, h.fraction * up - skin_width_) : up;
            pos.y += travel;
            if (stepping) lift = travel;
            else if (h.hit) flags = flags | CollisionFlags::above;
        }

        // 2. Across: slide along whatever blocks the horizontal motion.
        bool walled = false;
        Vec3 remaining = horizontal;
        for (int i = 0; i < max_slides; ++i) {
            const float dist = length(remaining);
            if (dist < 1e-6f) break;
            const Hit h = sweep(pos, pos + remaining);
            if (!h.hit) {
                pos += remaining;
                break;
            }
            const Vec3 dir = remaining / dist;
            const float travel = std::max(0.0f, h.fraction * dist - skin_width_);
            pos += dir * travel;
            Vec3 n = h.normal;
            if (n.y < -0.5f) flags = flags | CollisionFlags::above;
            else if (n.y <= walkable) flags = flags | CollisionFlags::sides;
            const Vec3 left = dir * (dist - travel);
            if (n.y <= walkable) {
                // Too steep to walk up: it blocks like an upright wall.
                walled = true;
                n = normalized(Vec3{n.x, 0, n.z});
                if (is_zero(n)) break;
            }
            remaining = left - n * dot(left, n);
            if (dot(remaining, horizontal) <= 0) break;
        }

        // 3. Down: undo the lift (landing on a step if there is one) and apply the fall.
        if (const float down = lift + fall; down > 0) {
            const Hit h = sweep(pos, pos - Vec3{0, down, 0});
            if (h.hit) {
                // The rounded bottom meets a step's edge at a slant: what counts is how high the
                // edge is. A steep face that also stopped the move across is a slope, not a step.
                if (stepping && h.normal.y <= walkable &&
                    (walled || h.point.y - foot > step_offset_ + skin_width_ || !sweep.flat_beyond(h.point, pos, walkable)))
                    return false;
                pos.y -= std::max(0.0f, h.fraction * down - skin_width_);
                if (h.normal.y > 1e-4f) flags = flags | CollisionFlags::below;
            } else {
                pos.y -= down;
            }
        }
        return true;
    };
    const bool step = was_grounded && motion.y <= 0 && !is_zero(horizontal) && step_offset_ > 0;
    if (!attempt(step)) attempt(false);

    Transform& t = transform();
    t.set_position(pos - t.rotation() * center());
    b->bt->setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(pos)));
    b->bt->setInterpolationWorldTransform(b->bt->getWorldTransform());
    s.world.updateSingleAabb(&*b->bt);
    b->revision = t.revision();

    const float dt = engine().time().delta();
    velocity_ = dt > 0 ? (pos - start) / dt : Vec3{};
    flags_ = flags;
    return flags;
}

}  // namespace platform::physics

using platform::Vec3;
using platform::physics::CharacterController;
AXESTORM_REGISTER_TYPE_NAMED(CharacterController, "CharacterController") {
    type.property<Vec3>("center", &CharacterController::center, &CharacterController::set_center)
        .property("height", &CharacterController::height, &CharacterController::set_height)
        .property("radius", &CharacterController::radius, &CharacterController::set_radius)
        .property("slope_limit", &CharacterController::slope_limit, &CharacterController::set_slope_limit)
        .property("step_offset", &CharacterController::step_offset, &CharacterController::set_step_offset)
        .property("skin_width", &CharacterController::skin_width, &CharacterController::set_skin_width)
        .property("min_move_distance", &CharacterController::min_move_distance,
                  &CharacterController::set_min_move_distance);
}
