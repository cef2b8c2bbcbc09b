// Inside the 3D physics world: the Bullet objects and one Body per scene object that takes part.
// Only the physics module's .cpp files include this (it pulls in Bullet); game code reaches
// physics through the headers one folder up.
#pragma once

#ifndef AXESTORM_PLATFORM_INTERNALS
#error "platform/physics/internal/world_state.hpp is internal to the engine host; include platform/physics/*.hpp instead"
#endif

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/math/quaternion.hpp"
#include "platform/math/vector.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/internal/layered_broadphase.hpp"
#include "platform/physics/internal/body_pool.hpp"
#include "platform/physics/internal/pair_set.hpp"
#include "platform/runtime/object.hpp"

namespace platform {
class Collider;
class GameObject;
}  // namespace platform

namespace platform::physics {
class Rigidbody;
class CharacterController;
}

namespace platform::physics::detail {

inline btVector3 to_bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Both sides use the same quaternion algebra on the same axes, so components map one to one.
inline btQuaternion to_bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat from_bt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// What a collider hands over to the world: its shape and anything the shape points into.
struct ShapeBuilder {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    bool dynamic = false;  // the shape will move with a dynamic or kinematic body
};

// Bits kept in btCollisionObject::getUserIndex(), read by the pair filter and the queries.
enum BodyBits : int {
    bit_rigidbody = 1 << 0,
    bit_trigger = 1 << 1,
    bit_character = 1 << 2,
    bit_sensor = 1 << 3,  // a sensor, or the body that has one
    bit_child = 1 << 4,   // the object sits below another object
};

enum class BodyKind : std::uint8_t { static_collider, dynamic, kinematic, character };

// Lives in WorldState's pool with its Bullet body inside it, so the per-step passes (ours and
// Bullet's) walk memory laid out in the order the bodies were made. What those passes read
// comes first; the shape bookkeeping, read only when a body is rebuilt, comes after.
struct Body {
    std::uint32_t id = 0;          // never reused, so a remembered contact cannot match a new body
    std::uint32_t index = 0;       // place in WorldState::bodies
    BodyKind kind = BodyKind::static_collider;
    bool compound = false;
    bool trigger = false;
    int layer = 0;
    std::uint64_t revision = ~0ull;  // transform revision the body last matched
    GameObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;
    CharacterController* character = nullptr;
    std::optional<btRigidBody> bt;  // made on the first build, then kept through rebuilds
    std::vector<Collider*> colliders;         // enabled colliders of the object
    // Trigger colliders of an object that also has solid ones live in a second body, its
    // sensor, which follows the object; `owner` leads from the sensor back.
    Body* sensor = nullptr;
    Body* owner = nullptr;
    // Colliders of objects below this one that the body carries as part of its shape, with
    // where they sat relative to it when the shape was built.
    struct Part {
        Collider* collider;
        std::uint64_t revision;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    std::vector<Part> parts;
    std::vector<Collider*> shape_colliders;   // collider of each child shape, in child order
    Vec3 scale{1, 1, 1};
    std::vector<std::shared_ptr<btCollisionShape>> shapes;  // boxes may be shared between bodies
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;

    Collider* collider_for_child(int child) const {
        if (shape_colliders.empty()) return nullptr;
        if (compound && child >= 0 && std::size_t(child) < shape_colliders.size()) return shape_colliders[child];
        return shape_colliders.front();
    }
};

inline Body* body_of(const btCollisionObject* object) { return static_cast<Body*>(object->getUserPointer()); }

// Bullet's pair cache, told how many pairs each object is in (kept in the object's third user
// index by a callback that hears every pair added and removed). Bullet scans every pair in the
// world for an object that leaves it, twice; an object whose pairs were already taken out is
// skipped, so removing a body costs what its own pairs cost.
class PairCache : public btHashedOverlappingPairCache {
public:
    PairCache() {
        // Public only on the base class in Bullet.
        static_cast<btOverlappingPairCache*>(this)->setInternalGhostPairCallback(&counter_);
    }
    static int pairs_of(const btBroadphaseProxy* proxy) {
        return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex3();
    }
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    // How often an object still had pairs when it left, so every pair in the world was scanned.
    std::size_t full_scans = 0;

private:
    struct Counter : btOverlappingPairCallback {
        btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
        void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher*) override;
        void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
    };
    Counter counter_;
};

// Caps spin before Bullet turns velocities into motion, and removes bodies without searching
// the world's lists: a body's pairs are found through the broadphase tree around it and its
// place among the moving bodies is kept in its second user index.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    struct Cap {
        btRigidBody* body;
        float max;
    };
    std::vector<Cap> caps;

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

protected:
    void integrateTransforms(btScalar step) override;

private:
    void joined(btRigidBody* body);
    void drop_pairs(btRigidBody& body);
};

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PendingEvent {
    Ref<GameObject> target;
    Ref<Collider> other;
    bool trigger;
    std::size_t collision;  // index into WorldState::collisions for solid contacts
};

struct WorldState {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    PairCache pairs;  // outlives the broadphase that fills it
    LayeredBroadphase broadphase{&pairs};
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;  // outlives the world, which may consult it while tearing down
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    bool caps_dirty = true;

    // Boxes of the same size share one shape: Bullet reads a shape for every pair it tests, and
    // a crowd of crates reading one shape stays in the cache where a shape each would not.
    std::map<std::array<float, 4>, std::weak_ptr<btCollisionShape>> boxes;
    std::size_t boxes_swept_at = 64;  // sizes no body uses any more are dropped past this many

    SlabPool<Body> body_pool;  // outlives every body in `bodies`
    std::vector<Body*> bodies;
    std::unordered_map<const GameObject*, Body*> by_object;  // used when components come and go
    std::uint32_t next_id = 1;
    std::uint32_t masks[32];

    // Pairs of body ids that touched in the last step / in this step. A body's id is never
    // reused, so pairs of a body that left can linger for a step without matching anything.
    PairSet touching;
    PairSet touching_now;

    std::vector<Ref<Rigidbody>> moves;  // bodies with a move_position / move_rotation pending
    std::vector<PendingEvent> events;
    std::vector<Collision> collisions;
};

}  // namespace platform::physics::detail
