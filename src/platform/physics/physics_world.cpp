// The 3D physics world on Bullet.
//
// Sections: set-up · bodies (attach, detach, rebuild, poses) · the physics step (sync, simulate,
// write back, contacts, events) · layers · queries.
#include "platform/runtime/json_file.hpp"
#include "platform/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/math/helpers.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/hinge_joint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/internal/world_state.hpp"
#include "platform/runtime/assets.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/services/log.hpp"

namespace platform::physics {

using namespace detail;

namespace {
// Contact points closer than this count as touching (Bullet keeps points a little apart too).
constexpr float touch_distance = 0.01f;
// The constructor sets it as the y component of the world's gravity, so down is negative y until
// set_gravity replaces it.
constexpr float default_gravity = -9.81f;
}  // namespace

// ---- set-up -------------------------------------------------------------------------------------

void DynamicsWorld::integrateTransforms(btScalar step) {
    // Limits spin before the base call below turns velocities into new poses. Squares are compared
    // first, so a root is taken just for bodies over their limit, and a length of zero is never
    // divided by. With a limit of 7 and a spin of length 14 the vector is scaled by 0.5, which
    // keeps its axis.
    for (const Cap& cap : caps) {
        const btVector3 w = cap.body->getAngularVelocity();
        const btScalar length2 = w.length2();
        if (length2 > cap.max * cap.max) cap.body->setAngularVelocity(w * (cap.max / std::sqrt(length2)));
    }
    btDiscreteDynamicsWorld::integrateTransforms(step);
}

// The count of pairs a collision object is in lives in its user index 3 and goes up here for both
// sides of a new pair. drop_pairs and the two PairCache overrides below read it to skip work for
// objects in no pair. The null result is for an interface that lets a callback return a pair; this
// one only counts.
btBroadphasePair* PairCache::Counter::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    for (btBroadphaseProxy* p : {a, b}) {
        auto* object = static_cast<btCollisionObject*>(p->m_clientObject);
        object->setUserIndex3(object->getUserIndex3() + 1);
    }
    return nullptr;
}

// Mirrors the add: each pair that raised two counts lowers the same two. If the two ever got out
// of step, a count of zero would no longer mean that an object is in no pair, and stale pairs
// could outlive their proxy.
void* PairCache::Counter::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher*) {
    for (btBroadphaseProxy* p : {a, b}) {
        auto* object = static_cast<btCollisionObject*>(p->m_clientObject);
        object->setUserIndex3(object->getUserIndex3() - 1);
    }
    return nullptr;
}

// Bullet's version walks the whole pair cache, so its cost follows the number of pairs in the
// world; a proxy with no pairs has nothing to find there.
void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (pairs_of(proxy) != 0) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // After drop_pairs has done its work the count is normally zero and removal ends here.
    // full_scans goes up just for the removals that still had to search the whole cache.
    if (pairs_of(proxy) == 0) return;
    ++full_scans;
    btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
}

// Remembers in user index 2 where the body sits in Bullet's list of non-static bodies, so that
// removeRigidBody can find it without a search. Bullet appends a body as it is added, so it is
// either the last entry or, being static, not in the list, which is stored as -1.
void DynamicsWorld::joined(btRigidBody* body) {
    const int last = m_nonStaticRigidBodies.size() - 1;
    body->setUserIndex2(last >= 0 && m_nonStaticRigidBodies[last] == body ? last : -1);
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    body->setUserIndex3(0);  // not in the world, so in no pairs
    // Adding the body may already make pairs, and each raises the count, so the reset has to come
    // before this call. joined has to come after it, because it looks at the end of the list this
    // call appends to.
    btDiscreteDynamicsWorld::addRigidBody(body);
    joined(body);
}

// The overload rebuild_body uses: group is the bit of the body's layer and mask the set of layers
// it may meet. The order of steps matters as in the overload above.
void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    body->setUserIndex3(0);
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    joined(body);
}

namespace {
// Takes out every pair of one proxy with the proxies whose bounds meet its own.
struct DropPairs : btBroadphaseAabbCallback {
    btBroadphaseProxy* own;
    btOverlappingPairCache* cache;
    btDispatcher* dispatcher;
    bool process(const btBroadphaseProxy* proxy) override {
        // The tree query also returns the body's own proxy, which makes no pair with itself. A
        // neighbour that overlaps but was filtered out has no pair in the cache, and removing a
        // pair that is not there does nothing.
        if (proxy != own) cache->removeOverlappingPair(own, const_cast<btBroadphaseProxy*>(proxy), dispatcher);
        return true;
    }
};
}  // namespace

// Pairs are made only between proxies whose tree bounds meet, so a query of the body's own
// bounds finds them all unless one has since moved clear and the broadphase has not yet noticed;
// what is left then goes through Bullet's scan of every pair.
void DynamicsWorld::drop_pairs(btRigidBody& body) {
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    // A body outside the world has no proxy, and one with a count of zero has no pairs to drop, so
    // neither pays for a tree query.
    if (!proxy || PairCache::pairs_of(proxy) <= 0) return;
    // The world's trees are Bullet dbvt trees, whose proxies carry their tree leaf.
    const btDbvtVolume& bounds = static_cast<btDbvtProxy*>(proxy)->leaf->volume;
    DropPairs drop;
    drop.own = proxy;
    drop.cache = getBroadphase()->getOverlappingPairCache();
    drop.dispatcher = getDispatcher();
    // The leaf's bounds are used rather than the proxy's own box, because Bullet may pad the leaf
    // and pairs are made from what the leaf meets. Each removal runs through the pair cache and so
    // lowers the counts that the later clean-up checks.
    getBroadphase()->aabbTest(bounds.Mins(), bounds.Maxs(), drop);
}

// Takes a body out without searching the list of non-static bodies. Pairs go first, while the
// proxy is still in the tree and can be used for the query. The list entry then goes by swapping
// with the last: in [A, B, C], removing A gives [C, B, A], C is told its index is now 0, and A is
// popped.
void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    drop_pairs(*body);
    const int index = body->getUserIndex2();
    const int last = m_nonStaticRigidBodies.size() - 1;
    // The stored index is trusted only if the list really holds this body at that place; otherwise
    // the search below takes over.
    if (index >= 0 && index <= last && m_nonStaticRigidBodies[index] == body) {
        m_nonStaticRigidBodies.swap(index, last);
        m_nonStaticRigidBodies[index]->setUserIndex2(index);
        m_nonStaticRigidBodies.pop_back();
    } else if (!body->isStaticObject()) {
        m_nonStaticRigidBodies.remove(body);
    }
    // Comes after the swap, because a body that was itself last has just had its old index written
    // back.
    body->setUserIndex2(-1);
    // Goes straight to the collision world's removal. The one in btDiscreteDynamicsWorld would
    // first search the list of non-static bodies, which has already been dealt with above.
    btCollisionWorld::removeCollisionObject(body);
}

// Decides whether two proxies may form a pair. Both layer masks must agree, then the bits in user
// index 1 settle most cases. rebuild_body must have written those bits before it adds the body,
// since pairs can form during the add. wake_touching asks the same question to choose whom to
// wake.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const int bits_a = static_cast<btCollisionObject*>(a->m_clientObject)->getUserIndex();
    const int bits_b = static_cast<btCollisionObject*>(b->m_clientObject)->getUserIndex();
    const int moving = bit_rigidbody | bit_character;
    // Static colliders never meet each other; a mover only cares about bodies and triggers.
    if (!(bits_a & moving) && !(bits_b & moving)) return false;
    // A mover is turned away from plain static colliders here, and from another mover that has
    // neither a rigid body nor the trigger bit. The next line is the same test with the sides
    // exchanged.
    if ((bits_a & bit_character) && !(bits_b & (bit_rigidbody | bit_trigger))) return false;
    if ((bits_b & bit_character) && !(bits_a & (bit_rigidbody | bit_trigger))) return false;
    // The bits keep the common case to a few loads; objects are only looked at when needed.
    if ((bits_a & bit_sensor) && (bits_b & bit_sensor)) {
        // Both an owner and its sensor carry bit_sensor and share one game object. Two different
        // objects that each have a sensor also get this far, and comparing the objects lets those
        // pairs through.
        const Body* body_a = body_of(static_cast<btCollisionObject*>(a->m_clientObject));
        const Body* body_b = body_of(static_cast<btCollisionObject*>(b->m_clientObject));
        if (body_a && body_b && body_a->object == body_b->object) return false;  // a body and its sensor
    }
    // A collider without a body of its own below a moving object is carried by it (a hand's
    // hit box, a carried prop); it never touches the object carrying it.
    if ((!(bits_a & moving) && (bits_a & bit_child)) || (!(bits_b & moving) && (bits_b & bit_child))) {
        // Exactly one side moves by now: the earlier test left at least one mover and the
        // condition above needs one that is not. If a moves, fixed is b and carrier is a;
        // otherwise the other way round.
        const Body* fixed = body_of(static_cast<btCollisionObject*>((bits_a & moving ? b : a)->m_clientObject));
        const Body* carrier = body_of(static_cast<btCollisionObject*>((bits_a & moving ? a : b)->m_clientObject));
        if (fixed && carrier && fixed->object->transform().is_child_of(carrier->object->transform())) return false;
    }
    return true;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), state_(std::make_unique<WorldState>()) {
    // The masks start with every layer meeting every layer, and load_layers below only clears
    // bits. They must be filled before that call.
    std::fill(std::begin(state_->masks), std::end(state_->masks), all_layers);
    state_->world.getPairCache()->setOverlapFilterCallback(&state_->filter);
    // Bodies that are not moving (static colliders, sleepers) keep their bounds until they are
    // placed or woken, instead of Bullet refreshing every object's bounds on every step.
    state_->world.setForceUpdateAllAabbs(false);
    state_->world.setGravity({0, default_gravity, 0});
    // The file is optional, and without it all layers meet. Pairs are applied as they are read, so
    // when an entry is bad the error is logged, the pairs before it stay in force and the world
    // starts all the same.
    const std::filesystem::path layers = Assets::resolve("physics/layers.json");
    std::error_code error;
    if (std::filesystem::exists(layers, error)) {
        try {
            load_layers(layers.string());
        } catch (const std::exception& e) {
            log::error("{}", e.what());
        }
    }
}

PhysicsWorld::~PhysicsWorld() {
    // Constraints of all bodies go before the first body is removed, since a joint may refer to
    // two bodies and both must still be there when it lets go.
    for (Body* body : state_->bodies)
        if (body->bt) drop_constraints(*state_, *body->bt);
    for (Body* body : state_->bodies) {
        if (body->bt && body->bt->isInWorld()) state_->world.removeRigidBody(&*body->bt);
        // Components may outlive the world, so their pointers into it are cleared here. A later
        // detach or rebuild through such a component then finds no body.
        if (body->rigidbody) {
            body->rigidbody->world_ = nullptr;
            body->rigidbody->body_ = nullptr;
        }
        for (Collider* c : body->colliders) {
            c->world_ = nullptr;
            c->body_ = nullptr;
        }
    }
    for (Body* body : state_->bodies) state_->body_pool.free(*body);
    state_->bodies.clear();
}

PhysicsWorld& world(Engine& engine) { return engine.system<PhysicsWorld>(); }

Vec3 PhysicsWorld::gravity() const { return from_bt(state_->world.getGravity()); }

void PhysicsWorld::set_gravity(Vec3 gravity) {
    state_->world.setGravity(to_bt(gravity));
    // Bullet's setGravity also writes the new value onto the active bodies, so each rigid body
    // pushes its own settings again afterwards.
    for (Body* body : state_->bodies)
        if (body->rigidbody) body->rigidbody->apply_settings();
}

// Sensors are counted as well: a rigid body with one solid and one trigger collider adds two.
std::size_t PhysicsWorld::body_count() const { return state_->bodies.size(); }

// True for objects that have a body of their own. A collider that joined a rigid body further up
// is listed under that body's object, so its own object is not found here.
bool PhysicsWorld::contains(const GameObject& object) const { return state_->by_object.count(&object) != 0; }

// ---- bodies -------------------------------------------------------------------------------------

namespace {

// Finds the object's body or makes an empty one. The new body has no Bullet object yet; the caller
// has to fill in its components and call rebuild_body. The id is never handed out again by this
// counter, while index is the body's slot in state.bodies and changes when destroy_body fills a
// gap.
Body& body_for(WorldState& state, GameObject& object) {
    auto it = state.by_object.find(&object);
    if (it != state.by_object.end()) return *it->second;
    Body& body = state.body_pool.make();
    body.id = state.next_id++;
    body.index = static_cast<std::uint32_t>(state.bodies.size());
    body.object = &object;
    state.bodies.push_back(&body);
    state.by_object.emplace(&object, &body);
    return body;
}

// Wakes what overlaps a body in the broadphase and would pair with it: the bodies it may be in
// contact with, found through the broadphase tree, so the cost follows the body's neighbours
// rather than every contact in the world.
struct WakeNeighbours : btBroadphaseAabbCallback {
    btBroadphaseProxy* own;
    const btOverlapFilterCallback* filter;
    bool process(const btBroadphaseProxy* proxy) override {
        if (proxy == own) return true;
        auto* other = const_cast<btBroadphaseProxy*>(proxy);
        // Uses the world's own pair filter, so neighbours that overlap but could never touch this
        // body are left asleep.
        if (filter->needBroadphaseCollision(own, other))
            static_cast<btCollisionObject*>(other->m_clientObject)->activate();  // wakes dynamic bodies only
        return true;
    }
};

// Bodies resting on something that goes away or moves must not stay asleep in the air.
void wake_touching(WorldState& state, Body& body) {
    if (!body.bt || !body.bt->isInWorld()) return;
    btBroadphaseProxy* proxy = body.bt->getBroadphaseHandle();
    if (!proxy) return;
    WakeNeighbours wake;
    wake.own = proxy;
    wake.filter = &state.filter;
    // Searches the bounds last given to the broadphase, not ones worked out from the current pose.
    // Callers rely on this to wake what was resting at the old place.
    state.broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, wake);
}

void destroy_body(WorldState& state, Body& body) {
    // A sensor cannot outlive its owner, since it reads the owner's kind and object. Destroying it
    // also clears this body's sensor pointer, through the owner branch below. A sensor has no
    // sensor of its own, so this goes one level deep.
    if (body.sensor) destroy_body(state, *body.sensor);
    wake_touching(state, body);
    if (body.bt) drop_constraints(state, *body.bt);  // joints let go while both bodies exist
    if (body.bt && body.bt->isInWorld()) state.world.removeRigidBody(&*body.bt);
    // Sensors were never entered in by_object. Erasing by object here would drop the entry of the
    // owner, which shares the same object.
    if (body.owner) body.owner->sensor = nullptr;
    else state.by_object.erase(body.object);
    // Read only now, because destroying the sensor above may have moved this body to another slot.
    // The last body then fills the gap: of five bodies, removing slot 1 moves the one in slot 4
    // there and sets its index to 1.
    const std::uint32_t index = body.index;
    if (index + 1 != state.bodies.size()) {
        std::swap(state.bodies[index], state.bodies.back());
        state.bodies[index]->index = index;
    }
    state.bodies.pop_back();
    state.body_pool.free(body);
    // The list of spin caps holds plain pointers to Bullet bodies, so it has to be made anew
    // before the next simulation.
    state.caps_dirty = true;
}

// The pose the body takes from its object: the object's origin, or for a mover the capsule's
// upright centre.
btTransform object_pose(const Body& body) {
    const Transform& t = body.object->transform();
    // The object's own rotation is left out, so turning or tilting a mover's object does not tip
    // its capsule.
    if (body.character) return btTransform(btQuaternion::getIdentity(), to_bt(body.character->world_center()));
    return btTransform(to_bt(t.rotation()), to_bt(t.position()));
}

bool finite(const btTransform& pose) {
    const btVector3& p = pose.getOrigin();
    const btQuaternion q = pose.getRotation();
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()) && std::isfinite(q.x()) &&
           std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

void place_body(WorldState& state, Body& body) {
    const btTransform pose = object_pose(body);
    // Recorded before the pose is checked, so an object with a bad pose logs its error once per
    // change and not on every step.
    body.revision = body.object->transform().revision();
    const int bits = body.bt->getUserIndex();
    // The child bit is kept up here alone: rebuild_body writes the other bits afresh without it
    // and relies on its call to this function to put it back. PairFilter uses the bit to tell when
    // a look at the hierarchy is needed.
    body.bt->setUserIndex(body.object->parent() ? bits | bit_child : bits & ~bit_child);
    if (!finite(pose)) {
        // Bullet's trees do not survive NaN bounds; the body stays where it was.
        log::error("'{}' has a position or rotation that is not a number; its body is not moved", body.object->path());
        return;
    }
    body.bt->setWorldTransform(pose);
    // Bullet takes a kinematic body's velocity from the step between this pose and the world pose.
    // Setting both makes the change a plain jump with no push; apply_moves leaves this one alone
    // when a push is wanted.
    body.bt->setInterpolationWorldTransform(pose);
    if (body.kind == BodyKind::dynamic) body.bt->activate(true);
    if (body.bt->isInWorld()) {
        // Runs before the bounds are updated, so it wakes what rested on the collider where it
        // used to be. While rebuild_body has the body out of the world this whole block is
        // skipped, and the bounds are refreshed after the add.
        if (body.kind == BodyKind::static_collider) wake_touching(state, body);
        state.world.updateSingleAabb(&*body.bt);
    }
}

// Where `child` sits in `host`'s frame, composed from the local values in between (exact for
// the uniform scales scene objects use, close otherwise).
Body::Part relative_part(Collider& collider, const GameObject& host) {
    Body::Part part{&collider, collider.game_object().transform().revision(), {}, Quat::identity(), {1, 1, 1}};
    // Works upwards from the collider's object and stops below the host, whose own scale
    // build_shapes applies later. A part at local (1, 0, 0) under an object at (0, 3, 0) with
    // scale 2 and no rotation comes out at (0, 3, 0) + 2 * (1, 0, 0) = (2, 3, 0).
    for (const GameObject* o = &collider.game_object(); o && o != &host; o = o->parent()) {
        const Transform& t = o->transform();
        part.position = t.local_position() + t.local_rotation() * scale(t.local_scale(), part.position);
        part.rotation = t.local_rotation() * part.rotation;
        part.scale = scale(t.local_scale(), part.scale);
    }
    return part;
}

// Position and scale may differ by a length of up to about 1e-5. The dot product is taken without
// its sign, because a quaternion and its negative are the same rotation.
bool same_place(const Body::Part& a, const Body::Part& b) {
    return length_squared(a.position - b.position) < 1e-10f && std::abs(std::abs(dot(a.rotation, b.rotation)) - 1) < 1e-7f &&
           length_squared(a.scale - b.scale) < 1e-10f;
}

// The object whose body a collider joins: the nearest one at or above it with a rigid body in
// the world, else its own. A mover is always its own.
GameObject& host_for(WorldState& state, Collider& collider) {
    GameObject& own = collider.game_object();
    if (dynamic_cast<CharacterController*>(&collider)) return own;
    for (GameObject* o = &own; o; o = o->parent()) {
        // Objects above that have colliders but no attached rigid body are passed over. A rigid
        // body component that has not been attached yet does not count either, which is why
        // attach(Rigidbody&) gathers the colliders below it afterwards.
        auto it = state.by_object.find(o);
        if (it != state.by_object.end() && it->second->rigidbody) return *o;
    }
    return own;
}

// Builds the body's shape from its colliders; trigger colliders that have to go to a sensor
// (because solid ones take the body) are handed back in `for_sensor`.
// The shape of that size already in use by another body, if any, else this one, remembered.
std::shared_ptr<btCollisionShape> shared_box(WorldState& state, std::unique_ptr<btCollisionShape> made) {
    // The cast holds only for box shapes, which the caller has checked by type. The margin is part
    // of the key, so boxes of equal size with different margins are kept apart.
    const auto& box = static_cast<const btBoxShape&>(*made);
    const btVector3 half = box.getHalfExtentsWithMargin();
    const std::array<float, 4> size{half.x(), half.y(), half.z(), box.getMargin()};
    std::weak_ptr<btCollisionShape>& known = state.boxes[size];
    // The map holds weak pointers, so a shape lives just as long as some body uses it. An entry
    // whose shape is gone fails to lock and is filled again below.
    if (auto shape = known.lock()) return shape;
    std::shared_ptr<btCollisionShape> shape = std::move(made);
    known = shape;
    // An object scaled every frame makes a new size every frame; the forgotten ones go.
    if (state.boxes.size() > state.boxes_swept_at) {
        std::erase_if(state.boxes, [](const auto& entry) { return entry.second.expired(); });
        // The next sweep waits until the map has doubled, which keeps its cost small per new size:
        // 100 live shapes put the limit at 200, and 10 put it at 64.
        state.boxes_swept_at = std::max<std::size_t>(64, state.boxes.size() * 2);
    }
    return shape;
}

void build_shapes(WorldState& state, Body& body, btCollisionShape*& shape, std::vector<Collider*>& for_sensor) {
    // Shapes go before the meshes they may read from. The Bullet body can still point at an old
    // shape at this moment, so the body must be out of the world and be given the new shape before
    // it is used again, as rebuild_body does.
    body.shapes.clear();
    body.meshes.clear();
    body.shape_colliders.clear();
    body.compound = false;
    body.trigger = false;
    shape = nullptr;

    std::vector<Collider*> used;
    std::vector<Collider*> triggers;
    // A sensor takes the list its owner handed over as it stands; that list already holds only
    // triggers.
    if (body.owner) {
        used = body.colliders;
        body.trigger = true;
    } else if (body.character) {
        used.push_back(body.character);
        for (Collider* c : body.colliders) {
            if (c == body.character) continue;
            if (c->is_trigger()) for_sensor.push_back(c);
            else log::warning("'{}': a character controller's object takes no other solid colliders", body.object->path());
        }
    } else {
        // One solid and two triggers give a body with the solid one and a sensor with the other
        // two. Two triggers alone need no sensor: they take the body, which becomes a trigger
        // itself.
        for (Collider* c : body.colliders) (c->is_trigger() ? triggers : used).push_back(c);
        if (used.empty()) {
            used = std::move(triggers);
            body.trigger = !used.empty();
        } else {
            for_sensor = std::move(triggers);
        }
    }
    body.parts.clear();
    const bool moving = body.kind != BodyKind::static_collider;
    auto make = [&](Collider& c, Vec3 shape_scale) {
        ShapeBuilder out;
        out.dynamic = moving && !body.character;
        c.build_shape(out, shape_scale);
        // A collider that yields no shape still gets an empty one, so there is one shape per
        // collider and compound children stay in step with shape_colliders.
        if (!out.shape) out.shape = std::make_unique<btEmptyShape>();
        if (out.mesh) body.meshes.push_back(std::move(out.mesh));
        if (out.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) body.shapes.push_back(shared_box(state, std::move(out.shape)));
        else body.shapes.push_back(std::move(out.shape));
        return body.shapes.back().get();
    };
    if (used.empty()) {
        // A rigid body without colliders still falls; it just touches nothing.
        body.shapes.push_back(std::make_unique<btEmptyShape>());
        shape = body.shapes.back().get();
        body.trigger = true;
        return;
    }
    Collider* first = used.front();
    // A single collider on the body's own object with no offset needs no compound around it. A
    // mover qualifies whatever its centre is, because object_pose already puts the body at that
    // centre.
    if (used.size() == 1 && &first->game_object() == body.object && (body.character || is_zero(first->center()))) {
        shape = make(*first, body.scale);
        body.shape_colliders.push_back(first);
        return;
    }
    auto compound = std::make_unique<btCompoundShape>(true, int(used.size()));
    for (Collider* c : used) {
        Vec3 at{}, shape_scale = body.scale;
        Quat turn = Quat::identity();
        if (&c->game_object() != body.object) {
            const Body::Part part = relative_part(*c, *body.object);
            body.parts.push_back(part);
            // Bullet's pose holds no scale, so the body's scale goes into the child's place and
            // size. With body scale 2, a part at (1, 0, 0) of scale 1 and a centre of (0, 0.5, 0),
            // at is (2, 0, 0), the centre becomes (0, 1, 0) and the child sits at (2, 1, 0).
            at = scale(body.scale, part.position);
            turn = part.rotation;
            shape_scale = scale(body.scale, part.scale);
        }
        btCollisionShape* child = make(*c, shape_scale);
        const Vec3 origin = at + turn * scale(c->center(), shape_scale);
        compound->addChildShape(btTransform(to_bt(turn), to_bt(origin)), child);
        // Pushed in the same order as the compound's children, so child number k belongs to
        // shape_colliders[k]. Contacts and rays give a child index, and collider_for_child turns
        // it back into a collider.
        body.shape_colliders.push_back(c);
    }
    body.compound = true;
    shape = compound.get();
    body.shapes.push_back(std::move(compound));
}

void rebuild_body(WorldState& state, Body& body) {
    // body.kind still has its old value here. A body changing from dynamic to kinematic hands over
    // the speed it had, and one that only now becomes dynamic keeps the speed set on its component
    // instead of taking zero from the static body.
    if (body.bt && body.kind == BodyKind::dynamic && body.rigidbody) {
        // Keep the motion through the rebuild.
        const Vec3 velocity = from_bt(body.bt->getLinearVelocity());
        const Vec3 spin = from_bt(body.bt->getAngularVelocity());
        body.rigidbody->set_velocity(velocity);
        body.rigidbody->set_angular_velocity(spin);
    }
    // Bullet sorts a body into its lists and filters when it is added, so a change of kind, layer
    // or shape needs it out and in again. Neighbours are woken first, while the proxy is there to
    // search with.
    if (body.bt && body.bt->isInWorld()) {
        wake_touching(state, body);
        state.world.removeRigidBody(&*body.bt);
    }
    Transform& t = body.object->transform();
    body.scale = t.lossy_scale();
    // A sensor of a moving body is kinematic, so it follows its object and never falls by itself.
    // A character controller outranks a rigid body on the same object.
    if (body.owner)
        body.kind = body.owner->kind == BodyKind::static_collider ? BodyKind::static_collider : BodyKind::kinematic;
    else if (body.character)
        body.kind = BodyKind::character;
    else if (body.rigidbody)
        body.kind = body.rigidbody->is_kinematic() ? BodyKind::kinematic : BodyKind::dynamic;
    else
        body.kind = BodyKind::static_collider;

    btCollisionShape* shape = nullptr;
    std::vector<Collider*> for_sensor;
    build_shapes(state, body, shape, for_sensor);

    const bool dynamic = body.kind == BodyKind::dynamic;
    // Bullet takes a mass of zero as immovable, so a dynamic body keeps at least a tiny one.
    const btScalar mass = dynamic ? std::max(body.rigidbody->mass(), 1e-4f) : 0;
    btVector3 inertia(0, 0, 0);
    if (dynamic) shape->calculateLocalInertia(mass, inertia);
    if (!body.bt) {
        // The Bullet body is created once and changed in place by later rebuilds, so pointers to
        // it stay good for as long as the Body lives.
        body.bt.emplace(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        body.bt->setUserPointer(&body);
    } else {
        body.bt->setCollisionShape(shape);
        body.bt->setMassProps(mass, inertia);
    }
    // Must follow setMassProps, which marks a body of zero mass as static. Clearing the flags and
    // setting them from the kind lets kinematic bodies and movers, which also have zero mass,
    // count as kinematic.
    int flags = body.bt->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (body.kind == BodyKind::static_collider) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (body.kind == BodyKind::kinematic || body.kind == BodyKind::character) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.bt->setCollisionFlags(flags);
    body.bt->updateInertiaTensor();
    int bits = 0;
    // The kinematic test covers sensors of moving bodies, which have no rigid body component of
    // their own. Without the bit PairFilter would take them for static and they would never meet
    // static colliders.
    if (body.rigidbody || body.kind == BodyKind::kinematic) bits |= bit_rigidbody;
    if (body.character) bits |= bit_character;
    if (body.trigger) bits |= bit_trigger;
    if (body.owner || !for_sensor.empty()) bits |= bit_sensor;
    body.bt->setUserIndex(bits);
    if (!dynamic) {
        body.bt->setLinearVelocity({0, 0, 0});
        body.bt->setAngularVelocity({0, 0, 0});
    }

    // Pose and bits are set before the add, so the body enters the broadphase in the right place
    // and the filter reads the right bits for its first pairs.
    place_body(state, body);
    // The layer is kept as the object gives it, while masks are indexed by a clamped copy. An
    // object on layer 40 filters as layer 31, and sync_from_objects still sees no change, so it
    // does not rebuild it on every step.
    body.layer = body.object->layer();
    const int layer = std::clamp(body.layer, 0, 31);
    state.world.addRigidBody(&*body.bt, int(layer_bit(layer)), int(state.masks[layer]));
    // Bodies moved from outside must not fall asleep. forceActivationState is also what brings a
    // former kinematic body back to the normal state, since Bullet's setActivationState does not
    // leave DISABLE_DEACTIVATION.
    if (body.kind == BodyKind::kinematic || body.kind == BodyKind::character)
        body.bt->forceActivationState(DISABLE_DEACTIVATION);
    else if (dynamic)
        body.bt->forceActivationState(ACTIVE_TAG);
    state.world.updateSingleAabb(&*body.bt);
    if (body.rigidbody) body.rigidbody->apply_settings();
    state.caps_dirty = true;

    if (!for_sensor.empty()) {
        if (!body.sensor) {
            // The sensor joins state.bodies but not by_object, where the owner stands for the
            // object. sync_from_objects therefore moves it in a turn of its own.
            Body& sensor = state.body_pool.make();
            sensor.id = state.next_id++;
            sensor.index = static_cast<std::uint32_t>(state.bodies.size());
            sensor.object = body.object;
            sensor.owner = &body;
            body.sensor = &sensor;
            state.bodies.push_back(&sensor);
        }
        body.sensor->colliders = std::move(for_sensor);
        // Goes one level deep: build_shapes hands nothing back in for_sensor for a body that has
        // an owner.
        rebuild_body(state, *body.sensor);
    } else if (body.sensor) {
        destroy_body(state, *body.sensor);
    }
}

bool empty(const Body& body) { return !body.rigidbody && body.colliders.empty(); }

}  // namespace

void PhysicsWorld::attach(Collider& collider) {
    Body& body = body_for(*state_, host_for(*state_, collider));
    // Attaching a collider its body already holds changes nothing. The two pointers set next lead
    // to the main body even when build_shapes puts a trigger on the sensor.
    if (std::find(body.colliders.begin(), body.colliders.end(), &collider) != body.colliders.end()) return;
    collider.world_ = this;
    collider.body_ = &body;
    if (auto* mover = dynamic_cast<CharacterController*>(&collider)) {
        if (body.character) log::warning("'{}' has more than one character controller", body.object->path());
        else body.character = mover;
    }
    body.colliders.push_back(&collider);
    rebuild_body(*state_, body);
}

void PhysicsWorld::detach(Collider& collider) {
    Body* host = collider.body_;
    collider.world_ = nullptr;
    collider.body_ = nullptr;
    if (!host) return;
    Body& body = *host;
    // Dropping the collider from the main body is enough; the rebuild sorts solids and triggers
    // again, and refills or removes the sensor to match.
    std::erase(body.colliders, &collider);
    if (body.character == &collider) body.character = nullptr;
    if (empty(body)) destroy_body(*state_, body);
    else rebuild_body(*state_, body);
}

void PhysicsWorld::attach(Rigidbody& rigidbody) {
    // Colliders on the same object may already have made a body, and the rigid body then takes it
    // over. A second rigid body on one object is refused and keeps null pointers.
    Body& body = body_for(*state_, rigidbody.game_object());
    if (body.rigidbody == &rigidbody) return;
    if (body.rigidbody) {
        log::warning("'{}' has more than one rigid body", body.object->path());
        return;
    }
    rigidbody.world_ = this;
    rigidbody.body_ = &body;
    body.rigidbody = &rigidbody;
    rebuild_body(*state_, body);
    // Colliders below that had no rigid body above them now join this one.
    for (Collider* c : rigidbody.game_object().get_components_in_children<Collider>()) {
        if (c->world_ != this || !c->body_ || c->body_ == &body || c->body_->owner == &body) continue;
        // A collider under a nearer rigid body, say on a wheel with its own below this hull, still
        // belongs to that one and is left alone. The others are detached and attached again, and
        // attach then finds this body through host_for.
        if (&host_for(*state_, *c) != body.object) continue;
        detach(*c);
        attach(*c);
    }
}

void PhysicsWorld::detach(Rigidbody& rigidbody) {
    auto it = state_->by_object.find(&rigidbody.game_object());
    if (it != state_->by_object.end() && it->second->rigidbody == &rigidbody) {
        Body& body = *it->second;
        if (body.kind == BodyKind::dynamic) {
            // The speed is stored in the component before the body is rebuilt or destroyed, so it
            // can be given back when the rigid body is attached again.
            rigidbody.velocity_ = from_bt(body.bt->getLinearVelocity());
            rigidbody.angular_velocity_ = from_bt(body.bt->getAngularVelocity());
        }
        body.rigidbody = nullptr;
        rigidbody.world_ = nullptr;
        rigidbody.body_ = nullptr;
        // Colliders of objects below go back to bodies of their own, unless the whole tree is
        // being switched off, in which case they leave with it.
        std::vector<Collider*> carried;
        // Collected first, because the next loop erases from the list this one walks.
        for (Collider* c : body.colliders)
            if (&c->game_object() != body.object) carried.push_back(c);
        for (Collider* c : carried) {
            std::erase(body.colliders, c);
            c->world_ = nullptr;
            c->body_ = nullptr;
        }
        if (empty(body)) destroy_body(*state_, body);
        else rebuild_body(*state_, body);
        // Attached again only once body.rigidbody is null, so host_for passes this object over and
        // picks the next rigid body above or the collider's own object.
        for (Collider* c : carried)
            if (c->game_object().active_in_hierarchy() && rigidbody.game_object().active_in_hierarchy()) attach(*c);
        return;
    }
    // Reached by a rigid body that never took the object's body, such as a refused second one. The
    // one that holds the body keeps it.
    rigidbody.world_ = nullptr;
    rigidbody.body_ = nullptr;
}

void PhysicsWorld::rebuild(Collider& collider) {
    if (collider.body_) rebuild_body(*state_, *collider.body_);
}

void PhysicsWorld::rebuild(Rigidbody& rigidbody) {
    if (rigidbody.body_) rebuild_body(*state_, *rigidbody.body_);
}

// ---- the physics step ---------------------------------------------------------------------------

void PhysicsWorld::sync_from_objects() {
    WorldState& s = *state_;
    // Index loop: a rebuild may add or drop a sensor at the end of the list.
    for (std::size_t i = 0; i < s.bodies.size(); ++i) {
        Body& body = *s.bodies[i];
        const Transform& t = body.object->transform();
        // Scale is built into the shapes, so a change of scale needs a rebuild; a move or turn
        // just needs the new pose. Poses written by the simulation do not show up here, since
        // write_back records their revision.
        if (t.revision() != body.revision) {
            if (t.lossy_scale() != body.scale) rebuild_body(s, body);
            else place_body(s, body);
        }
        if (body.object->layer() != body.layer) rebuild_body(s, body);
        // Carried colliders whose objects moved relative to the body reshape it; ones moved
        // out from under it find a new body.
        for (std::size_t k = 0; k < body.parts.size(); ++k) {
            Body::Part& part = body.parts[k];
            const Transform& pt = part.collider->game_object().transform();
            if (pt.revision() == part.revision) continue;
            if (!pt.is_child_of(body.object->transform())) {
                // Taken out of `part` first, because detach rebuilds the body and that clears its
                // parts. The loop is left afterwards for the same reason: neither the part nor, if
                // it was a sensor, the body can be relied on any more.
                Collider& moved = *part.collider;
                detach(moved);
                attach(moved);
                break;
            }
            const Body::Part now = relative_part(*part.collider, *body.object);
            if (!same_place(now, part)) {
                rebuild_body(s, body);
                break;
            }
            // The object changed but sits where it did in the body's frame, so noting the revision
            // avoids comparing again on the next call.
            part.revision = now.revision;
        }
    }
}

namespace {

void refresh_caps(WorldState& s) {
    s.world.caps.clear();
    for (Body* body : s.bodies)
        if (body->kind == BodyKind::dynamic && std::isfinite(body->rigidbody->max_angular_velocity()))
            s.world.caps.push_back({&*body->bt, std::max(0.0f, body->rigidbody->max_angular_velocity())});
    s.caps_dirty = false;
}

void write_back(WorldState& s) {
    for (auto& owned : s.bodies) {
        Body& body = *owned;
        if (body.kind != BodyKind::dynamic || !body.bt->isActive()) continue;
        const btTransform& pose = body.bt->getWorldTransform();
        Transform& t = body.object->transform();
        t.set_position_and_rotation(from_bt(pose.getOrigin()), from_bt(pose.getRotation()));
        // Writing the pose changes the object's revision. Recording it keeps the next sync from
        // taking the simulation's own move for one made by the game and placing the body again.
        body.revision = t.revision();
    }
    // A body below another moving body (a wheel on its hull) written before its parent was moved
    // along with it; it goes back to its own pose. Rare, so a pass that usually changes nothing.
    for (int depth = 0; depth < 8; ++depth) {
        bool moved = false;
        for (auto& owned : s.bodies) {
            Body& body = *owned;
            if (body.kind != BodyKind::dynamic || !body.bt->isActive()) continue;
            Transform& t = body.object->transform();
            if (t.revision() == body.revision) continue;
            const btTransform& pose = body.bt->getWorldTransform();
            t.set_position_and_rotation(from_bt(pose.getOrigin()), from_bt(pose.getRotation()));
            body.revision = t.revision();
            moved = true;
        }
        if (!moved) break;
    }
}

Vec3 velocity_at(const Body& body, const btVector3& point) {
    if (body.kind != BodyKind::dynamic) return {};
    // Bullet wants the point relative to the centre of mass and adds the spin's share to the
    // linear speed. Other kinds of body count as standing still.
    return from_bt(body.bt->getVelocityInLocalPoint(point - body.bt->getCenterOfMassPosition()));
}

void queue_events(WorldState& s, Body& a, Body& b, const btPersistentManifold& m, int first_point) {
    // The first touching point decides which two colliders the event names, even if later points
    // belong to other children.
    const btManifoldPoint& first = m.getContactPoint(first_point);
    Collider* collider_a = a.collider_for_child(first.m_index0);
    Collider* collider_b = b.collider_for_child(first.m_index1);
    if (!collider_a || !collider_b) return;
    // Each side hears it on the touched collider's object and, when that is a part carried by a
    // rigid body further up, on the body's object too.
    auto deliver = [&](const Body& side, Collider& own, Collider& other, bool trigger, std::size_t collision) {
        // Events hold handles and an index into s.collisions, not pointers, so objects may vanish
        // and the vector may grow before delivery. Trigger events pass 0, which is never looked
        // up.
        s.events.push_back({Ref<GameObject>(&own.game_object()), Ref<Collider>(&other), trigger, collision});
        if (&own.game_object() != side.object)
            s.events.push_back({Ref<GameObject>(side.object), Ref<Collider>(&other), trigger, collision});
    };
    if (a.trigger || b.trigger) {
        deliver(a, *collider_a, *collider_b, true, 0);
        deliver(b, *collider_b, *collider_a, true, 0);
        return;
    }
    if (!a.rigidbody && !b.rigidbody) return;
    // Each side is told about the other: on_a carries b's collider and rigid body, on_b those of
    // a. Normal, impulse and relative velocity are mirrored between the two.
    Collision on_a, on_b;
    on_a.collider = collider_b;
    on_a.rigidbody = b.rigidbody;
    on_b.collider = collider_a;
    on_b.rigidbody = a.rigidbody;
    btVector3 impulse(0, 0, 0);
    for (int i = 0; i < m.getNumContacts(); ++i) {
        const btManifoldPoint& p = m.getContactPoint(i);
        if (p.getDistance() >= touch_distance) continue;
        const Vec3 point = from_bt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        const Vec3 normal = from_bt(p.m_normalWorldOnB);  // from b towards a
        on_a.contacts.push_back({point, normal, p.getDistance()});
        on_b.contacts.push_back({point, -normal, p.getDistance()});
        impulse += p.m_normalWorldOnB * p.getAppliedImpulse();
    }
    // Velocities as they met: what the solver's impulse took away is given back.
    const btVector3 at = first.getPositionWorldOnB();
    const Vec3 j = from_bt(impulse);
    // If a has mass 2 and a floor stops it with an impulse of (0, 10, 0), its speed now is 0 and
    // its speed before was 0 - 10 * 0.5 = -5 in y. The floor's is 0, so a is told a relative
    // velocity of (0, 5, 0).
    const Vec3 before_a = velocity_at(a, at) - (a.kind == BodyKind::dynamic ? j * a.bt->getInvMass() : Vec3{});
    const Vec3 before_b = velocity_at(b, at) + (b.kind == BodyKind::dynamic ? j * b.bt->getInvMass() : Vec3{});
    on_a.relative_velocity = before_b - before_a;
    on_b.relative_velocity = -on_a.relative_velocity;
    on_a.impulse = from_bt(impulse);
    on_b.impulse = -on_a.impulse;
    s.collisions.push_back(std::move(on_a));
    deliver(a, *collider_a, *collider_b, false, s.collisions.size() - 1);
    s.collisions.push_back(std::move(on_b));
    deliver(b, *collider_b, *collider_a, false, s.collisions.size() - 1);
}

// Finds the pairs that started touching in this step. Touching pairs are remembered by their
// two ids in a flat set, so each manifold costs a look-up or two however many bodies share one
// side (a floor under a crowd of boxes), and a pair split over several manifolds (compound
// shapes) reports once.
void gather_contacts(WorldState& s) {
    btCollisionDispatcher& dispatcher = s.dispatcher;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        const int points = m.getNumContacts();
        int touching = -1;
        for (int p = 0; p < points; ++p)
            if (m.getContactPoint(p).getDistance() < touch_distance) {
                touching = p;
                break;
            }
        if (touching < 0) continue;
        // Two static colliders never report; the bits sit on Bullet's objects, so such a pair
        // is skipped without reading either body.
        const btCollisionObject* object_a = m.getBody0();
        const btCollisionObject* object_b = m.getBody1();
        if (!((object_a->getUserIndex() | object_b->getUserIndex()) & (bit_trigger | bit_rigidbody))) continue;
        Body* a = body_of(object_a);
        Body* b = body_of(object_b);
        if (!a || !b || a == b) continue;
        // Ids belong to the Body and outlast a rebuild, so rebuilding a body in the middle of a
        // contact does not report that contact again.
        const std::uint64_t pair = PairSet::key(a->id, b->id);
        if (!s.touching_now.insert(pair)) continue;
        if (!s.touching.contains(pair)) queue_events(s, *a, *b, m, touching);
    }
    // This step's pairs become the ones to compare with next time. A pair that touches in steps 5
    // and 6, parts in 7 and meets in 8 is reported in 5 and 8.
    s.touching.swap(s.touching_now);
    s.touching_now.clear();
}

}  // namespace

void PhysicsWorld::apply_moves() {
    WorldState& s = *state_;
    for (const Ref<Rigidbody>& ref : s.moves) {
        Rigidbody* rb = ref.get();
        if (!rb) continue;
        // Reading the flags also clears them, so a rigid body queued twice has its target applied
        // once, and a request made without a body does not linger.
        const bool position = std::exchange(rb->moving_position_, false);
        const bool rotation = std::exchange(rb->moving_rotation_, false);
        Body* body = rb->body_;
        if (!body) continue;
        // Starting from the present pose lets a request for position alone keep the rotation, and
        // the reverse.
        btTransform pose = body->bt->getWorldTransform();
        if (position) pose.setOrigin(to_bt(rb->target_position_));
        if (rotation) pose.setRotation(to_bt(rb->target_rotation_));
        // A kinematic body keeps its previous pose as the interpolation start, from which
        // Bullet takes the velocity it pushes with; a dynamic one is simply placed.
        body->bt->setWorldTransform(pose);
        if (body->kind == BodyKind::dynamic) {
            body->bt->setInterpolationWorldTransform(pose);
            body->bt->activate(true);
        }
        Transform& t = body->object->transform();
        t.set_position_and_rotation(from_bt(pose.getOrigin()), from_bt(pose.getRotation()));
        // write_back handles dynamic bodies only, so the object of a kinematic one gets its pose
        // here. Without the recorded revision the next sync would call place_body and treat the
        // move as a jump.
        body->revision = t.revision();
    }
    s.moves.clear();
}

void PhysicsWorld::on_physics_step(float dt) {
    WorldState& s = *state_;
    // The order matters: changes made by the game come in first, then queued moves on top of them.
    // Caps follow because both a sync and a rebuild can make them out of date, and poses are
    // written back before hooks run, so hooks see the new state.
    sync_from_objects();
    if (!s.moves.empty()) apply_moves();
    if (s.caps_dirty) refresh_caps(s);
    // Zero sub-steps makes Bullet advance by exactly dt in a single step, with no time saved up
    // for later.
    s.world.stepSimulation(dt, 0, dt);
    write_back(s);
    gather_contacts(s);
    if (s.events.empty()) return;

    // Hooks may deactivate, destroy or spawn; the queue holds handles and is taken whole first.
    std::vector<PendingEvent> events;
    // Taking both queues whole means that whatever a hook does to the world cannot disturb the
    // list being walked, and the collision indices keep matching.
    events.swap(s.events);
    std::vector<Collision> collisions;
    collisions.swap(s.collisions);
    for (const PendingEvent& e : events) {
        GameObject* target = e.target.get();
        Collider* other = e.other.get();
        // An earlier hook in the same step may have destroyed either one; its handle then gives
        // null and the event is dropped.
        if (!target || !other) continue;
        if (e.trigger) engine_.dispatch_trigger_enter(*target, *other);
        else engine_.dispatch_collision(*target, collisions[e.collision]);
    }
    events.clear();
    collisions.clear();
    if (s.events.empty()) s.events.swap(events);  // keep the capacity for the next step
}

// ---- layers -------------------------------------------------------------------------------------

bool PhysicsWorld::layers_collide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (state_->masks[a] & layer_bit(b)) != 0;
}

void PhysicsWorld::set_layers_collide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log::warning("Physics layers run from 0 to 31 (got {} and {})", a, b);
        return;
    }
    // Both directions are written, because PairFilter demands that each side's mask accept the
    // other's group.
    auto set = [&](int row, int column) {
        if (collide) state_->masks[row] |= layer_bit(column);
        else state_->masks[row] &= ~layer_bit(column);
    };
    set(a, b);
    set(b, a);
    // Movers on layers that never meet themselves get a broadphase tree of their own.
    std::uint32_t crowd = 0;
    // Turning off layer 3 against itself clears bit 3 of masks[3], which puts bit 3 into crowd. It
    // is worked out afresh from the whole table, so turning a layer back on takes it out again.
    for (int layer = 0; layer < 32; ++layer)
        if (!(state_->masks[layer] & layer_bit(layer))) crowd |= layer_bit(layer);
    state_->broadphase.set_crowd_groups(crowd);
    // Bodies on these layers take the new filter when they are next added.
    for (std::size_t i = 0; i < state_->bodies.size(); ++i) {
        Body& body = *state_->bodies[i];
        // Sensors are skipped, since the rebuild of their owner rebuilds them too.
        if (!body.owner && (body.layer == a || body.layer == b)) rebuild_body(*state_, body);
    }
}

std::uint32_t PhysicsWorld::collision_mask(int layer) const {
    return layer >= 0 && layer < 32 ? state_->masks[layer] : 0;
}

void PhysicsWorld::load_layers(const std::string& file) {
    const nlohmann::json doc = read_json_file(file);
    if (!doc.is_object()) throw std::runtime_error(file + ": expected an object with \"ignore\"");
    auto ignore = doc.find("ignore");
    // A file without "ignore" is valid and changes nothing. With "ignore" as [[8, 8], [8, 9]],
    // layer 8 stops meeting itself and layer 9.
    if (ignore == doc.end()) return;
    if (!ignore->is_array()) throw std::runtime_error(file + ": \"ignore\" must be an array of [a, b] pairs");
    for (const auto& pair : *ignore) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer())
            throw std::runtime_error(file + ": each \"ignore\" entry must be [a, b] with layers 0 to 31");
        const int a = pair[0].get<int>(), b = pair[1].get<int>();
        // Checked here because set_layers_collide would merely warn and go on, while a bad file
        // should be reported as an error with the pair named.
        if (a < 0 || a > 31 || b < 0 || b > 31)
            throw std::runtime_error(file + ": layer out of range 0 to 31 in [" + std::to_string(a) + ", " +
                                     std::to_string(b) + "]");
        set_layers_collide(a, b, false);
    }
}

// ---- queries ------------------------------------------------------------------------------------

namespace {

bool query_accepts(const btBroadphaseProxy* proxy, std::uint32_t mask, TriggerQuery triggers) {
    // A body's group is the bit of its layer, so the query's mask picks layers directly; the table
    // of which layers meet plays no part. With triggers ignored a sensor is left out, but the
    // solid body that owns it can still be found.
    if (!(std::uint32_t(proxy->m_collisionFilterGroup) & mask)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (triggers == TriggerQuery::ignore && (object->getUserIndex() & bit_trigger)) return false;
    return body_of(object) != nullptr;
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    std::uint32_t mask;
    TriggerQuery triggers;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return query_accepts(proxy, mask, triggers); }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int index_a,
                             const btCollisionObjectWrapper* b, int, int index_b) override {
        // Bullet may pass the probe on either side, so the other object and its child index are
        // taken from whichever side is not the probe.
        const bool a_is_probe = a->getCollisionObject() == probe;
        const btCollisionObject* other = a_is_probe ? b->getCollisionObject() : a->getCollisionObject();
        const Body* body = body_of(other);
        if (!body) return 0;
        Collider* c = body->collider_for_child(a_is_probe ? index_b : index_a);
        // Bullet calls this for each contact point, and one collider can give several, so it is
        // added just once.
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
    std::uint32_t mask;
    TriggerQuery triggers;
    bool all;
    btVector3 from, to;
    float length;
    std::vector<RaycastHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return query_accepts(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const Body* body = body_of(r.m_collisionObject);
        if (!body) return m_closestHitFraction;
        // For a compound shape Bullet gives the child's index in this field; without shape info -1
        // is passed on.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        RaycastHit hit;
        hit.collider = body->collider_for_child(child);
        // A sensor has no rigid body of its own, so a hit on one names its owner's.
        hit.rigidbody = body->owner ? body->owner->rigidbody : body->rigidbody;
        const btVector3 normal =
            normal_in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.normal = from_bt(normal.normalized());
        // The fraction runs from 0 at the start to 1 at the end: on a ray 10 long, 0.25 gives a
        // point and distance of 2.5.
        hit.point = from_bt(from.lerp(to, r.m_hitFraction));
        hit.distance = r.m_hitFraction * length;
        m_collisionObject = r.m_collisionObject;
        if (all) {
            hits.push_back(hit);
            // Leaving the closest fraction as it was keeps the ray at full length, so objects
            // further on are reported too. In the other mode the shorter fraction below cuts the
            // ray, and each later hit that gets through is nearer and replaces the last.
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        hits.assign(1, hit);
        return r.m_hitFraction;
    }
};

std::vector<RaycastHit> cast_ray(PhysicsWorld& world, Vec3 origin, Vec3 direction, float max_distance,
                                 std::uint32_t mask, TriggerQuery triggers, bool all) {
    const Vec3 dir = normalized(direction);
    // Written as a negated comparison so that a distance that is not a number is turned away as
    // well.
    if (is_zero(dir) || !(max_distance > 0)) return {};
    // An infinite distance is allowed by callers' arguments, but the end point must be finite for
    // Bullet.
    max_distance = std::min(max_distance, 1e6f);
    // Brings in objects moved since the last step, so the ray sees them where they are now.
    world.sync_from_objects();
    RayCallback cb;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.all = all;
    cb.from = to_bt(origin);
    cb.to = to_bt(origin + dir * max_distance);
    cb.length = max_distance;
    world.state().world.rayTest(cb.from, cb.to, cb);
    // Hits arrive in the order the broadphase visits objects, not by distance.
    if (all) std::sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    return std::move(cb.hits);
}

}  // namespace

std::vector<Collider*> PhysicsWorld::overlap_sphere(Vec3 center, float radius, std::uint32_t layer_mask,
                                                    TriggerQuery triggers) {
    if (!(radius > 0)) return {};
    sync_from_objects();
    btSphereShape sphere(radius);
    // The probe is a temporary object that is never added to the world, so it makes no pairs and
    // wakes nothing.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(center)));
    OverlapCallback cb;
    cb.probe = &probe;
    cb.mask = layer_mask;
    cb.triggers = triggers;
    state_->world.contactTest(&probe, cb);
    return std::move(cb.found);
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance,
                                                std::uint32_t layer_mask, TriggerQuery triggers) {
    auto hits = cast_ray(*this, origin, direction, max_distance, layer_mask, triggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(Vec3 origin, Vec3 direction, float max_distance,
                                                  std::uint32_t layer_mask, TriggerQuery triggers) {
    return cast_ray(*this, origin, direction, max_distance, layer_mask, triggers, true);
}

std::vector<Collider*> overlap_sphere(Engine& engine, Vec3 center, float radius, std::uint32_t layer_mask,
                                      TriggerQuery triggers) {
    return world(engine).overlap_sphere(center, radius, layer_mask, triggers);
}

std::optional<RaycastHit> raycast(Engine& engine, Vec3 origin, Vec3 direction, float max_distance,
                                  std::uint32_t layer_mask, TriggerQuery triggers) {
    return world(engine).raycast(origin, direction, max_distance, layer_mask, triggers);
}

std::vector<RaycastHit> raycast_all(Engine& engine, Vec3 origin, Vec3 direction, float max_distance,
                                    std::uint32_t layer_mask, TriggerQuery triggers) {
    return world(engine).raycast_all(origin, direction, max_distance, layer_mask, triggers);
}

}  // namespace platform::physics
