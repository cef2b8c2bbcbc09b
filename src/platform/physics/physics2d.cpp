/*
 * Runs 2D rigid bodies and colliders on Box2D and keeps scene transforms and Box2D bodies in step.
 * Components attach to the world when enabled and detach when disabled or destroyed; the world
 * gathers those on the same object into one entry, whose b2Body is destroyed and built again when
 * its colliders, type or scale change. A step pushes changed transforms into Box2D, simulates,
 * then writes the results back. Angles and spin are degrees on the component side and radians in
 * Box2D.
 */
#include "platform/physics/physics2d.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "platform/math/helpers.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

namespace platform::physics {

namespace detail {

// One entry per object with an attached rigidbody or collider. The object map, the rigidbody and
// the b2Body's user data all hold its address, so it lives on the heap and only its owning pointer
// moves.
struct Body2D {
    // Own place in World2DState::bodies, corrected by release() so that removal needs no search.
    std::uint32_t index = 0;
    GameObject* object = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    std::vector<Collider2D*> colliders;
    b2Body* body = nullptr;
    // Transform revision at the last sync; when the transform's differs, the step places or
    // rebuilds the body.
    std::uint64_t revision = ~0ull;
    // Scale built into the fixtures. A b2Body has no scale of its own, so a change means a
    // rebuild.
    Vec2 scale{1, 1};
    bool moving = false;  // a move_position is pending
    Vec2 target{};
    // Velocity from before a pending move overrode it, put back after the step unless the body is
    // kinematic.
    b2Vec2 kept_velocity{};
};

struct World2DState {
    b2World world{b2Vec2(0, -9.81f)};
    std::vector<std::unique_ptr<Body2D>> bodies;
    std::unordered_map<const GameObject*, Body2D*> by_object;
};

}  // namespace detail

using detail::Body2D;
using detail::World2DState;

namespace {

b2Vec2 to_b2(Vec2 v) { return {v.x, v.y}; }
Vec2 from_b2(const b2Vec2& v) { return {v.x, v.y}; }

// Colliders without a rigidbody become a static body.
b2BodyType type_of(const Body2D& b) {
    if (!b.rigidbody) return b2_staticBody;
    switch (b.rigidbody->body_type()) {
        case BodyType2D::kinematic: return b2_kinematicBody;
        case BodyType2D::static_body: return b2_staticBody;
        case BodyType2D::dynamic: break;
    }
    return b2_dynamicBody;
}

// Teleports the body to its transform and wakes it, leaving its velocity alone. Recording the
// revision last marks the two as matching, so the next step does not place it again.
void place(Body2D& b) {
    const Transform& t = b.object->transform();
    const Vec3 p = t.position();
    b.body->SetTransform({p.x, p.y}, t.euler_angles().z * deg2rad);
    b.body->SetAwake(true);
    b.revision = t.revision();
}

// Destroying the old b2Body takes its fixtures and contacts with it, so pointers to either must
// not be kept across this call.
void rebuild_body(World2DState& s, Body2D& b) {
    if (b.body) s.world.DestroyBody(b.body);
    const Vec3 scale3 = b.object->transform().lossy_scale();
    b.scale = {scale3.x, scale3.y};
    b2BodyDef def;
    def.type = type_of(b);
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&b);
    b.body = s.world.CreateBody(&def);
    for (Collider2D* c : b.colliders) c->add_fixture(*b.body, b.scale);
    place(b);
    // Must follow the fixtures: adding one makes Box2D recompute the mass, which would overwrite
    // the mass set here.
    if (b.rigidbody) b.rigidbody->apply_settings();
}

// Finds or creates the object's entry. A new one has no b2Body yet, so the caller must go on to
// rebuild_body().
Body2D& body_for(World2DState& s, GameObject& object) {
    auto it = s.by_object.find(&object);
    if (it != s.by_object.end()) return *it->second;
    auto body = std::make_unique<Body2D>();
    body->index = std::uint32_t(s.bodies.size());
    body->object = &object;
    Body2D& ref = *body;
    s.bodies.push_back(std::move(body));
    s.by_object.emplace(&object, &ref);
    return ref;
}

// Called after a component has been taken off. An entry with nothing left is deleted, so the
// reference is dead afterwards; otherwise the body is rebuilt from what remains.
void release(World2DState& s, Body2D& b) {
    if (!b.rigidbody && b.colliders.empty()) {
        if (b.body) s.world.DestroyBody(b.body);
        s.by_object.erase(b.object);
        const std::uint32_t index = b.index;
        // The last entry fills the gap and takes over its index: removing 0 of three moves entry 2
        // to place 0. The order of bodies is therefore not stable.
        if (index + 1 != s.bodies.size()) {
            std::swap(s.bodies[index], s.bodies.back());
            s.bodies[index]->index = index;
        }
        s.bodies.pop_back();
        return;
    }
    rebuild_body(s, b);
}

// The definition only points at the shape, which must live until CreateFixture has cloned it. With
// density 1, Box2D derives a mass equal to the shape's area, which a dynamic rigidbody then
// rescales.
b2FixtureDef fixture_def(const Collider2D& c, const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1;
    def.friction = 0.4f;
    def.isSensor = c.is_trigger();
    return def;
}

}  // namespace

// ---- world ----------------------------------------------------------------------------------------

PhysicsWorld2D::PhysicsWorld2D(Engine& engine) : engine_(engine), state_(std::make_unique<World2DState>()) {}

// Clears the back pointers, so components that outlive the world do not detach from it later.
PhysicsWorld2D::~PhysicsWorld2D() {
    for (auto& b : state_->bodies) {
        if (b->rigidbody) {
            b->rigidbody->world_ = nullptr;
            b->rigidbody->body_ = nullptr;
        }
        for (Collider2D* c : b->colliders) c->world_ = nullptr;
    }
}

Vec2 PhysicsWorld2D::gravity() const { return from_b2(state_->world.GetGravity()); }
void PhysicsWorld2D::set_gravity(Vec2 gravity) { state_->world.SetGravity(to_b2(gravity)); }
std::size_t PhysicsWorld2D::body_count() const { return state_->bodies.size(); }

void PhysicsWorld2D::attach(Collider2D& collider) {
    Body2D& b = body_for(*state_, collider.game_object());
    if (std::find(b.colliders.begin(), b.colliders.end(), &collider) != b.colliders.end()) return;
    collider.world_ = this;
    b.colliders.push_back(&collider);
    rebuild_body(*state_, b);
}

void PhysicsWorld2D::detach(Collider2D& collider) {
    collider.world_ = nullptr;
    auto it = state_->by_object.find(&collider.game_object());
    if (it == state_->by_object.end()) return;
    std::erase(it->second->colliders, &collider);
    release(*state_, *it->second);
}

void PhysicsWorld2D::attach(Rigidbody2D& rigidbody) {
    Body2D& b = body_for(*state_, rigidbody.game_object());
    // A second rigidbody on the same object is ignored; its world_ and body_ stay as they were.
    if (b.rigidbody) return;
    rigidbody.world_ = this;
    // Set before the rebuild, since apply_settings() does nothing without body_.
    rigidbody.body_ = &b;
    b.rigidbody = &rigidbody;
    rebuild_body(*state_, b);
}

void PhysicsWorld2D::detach(Rigidbody2D& rigidbody) {
    rigidbody.world_ = nullptr;
    Body2D* b = rigidbody.body_;
    rigidbody.body_ = nullptr;
    if (!b || b->rigidbody != &rigidbody) return;
    // Read before release() destroys the b2Body, so that enabling the rigidbody again resumes with
    // this motion.
    rigidbody.velocity_ = from_b2(b->body->GetLinearVelocity());
    rigidbody.angular_velocity_ = b->body->GetAngularVelocity() * rad2deg;
    b->rigidbody = nullptr;
    b->moving = false;
    release(*state_, *b);
}

void PhysicsWorld2D::rebuild(Collider2D& collider) {
    auto it = state_->by_object.find(&collider.game_object());
    if (it != state_->by_object.end()) rebuild_body(*state_, *it->second);
}

void PhysicsWorld2D::rebuild(Rigidbody2D& rigidbody) {
    if (rigidbody.body_) rebuild_body(*state_, *rigidbody.body_);
}

void PhysicsWorld2D::on_physics_step(float dt) {
    World2DState& s = *state_;
    for (auto& owned : s.bodies) {
        Body2D& b = *owned;
        const Transform& t = b.object->transform();
        if (t.revision() != b.revision) {
            const Vec3 scale = t.lossy_scale();
            if (Vec2{scale.x, scale.y} != b.scale) rebuild_body(s, b);
            else place(b);
        }
        // From x = 0 to a target of 1 with dt = 0.02 the velocity becomes 50 units per second.
        if (b.moving && dt > 0) {
            // Reach the target over this step by velocity, so contacts along the way count.
            b.kept_velocity = b.body->GetLinearVelocity();
            b.body->SetLinearVelocity(to_b2((b.target - from_b2(b.body->GetPosition())) / dt));
            b.body->SetAwake(true);
        }
    }
    s.world.Step(dt, 8, 3);
    for (auto& owned : s.bodies) {
        Body2D& b = *owned;
        if (b.moving) {
            b.moving = false;
            // A kinematic body would otherwise keep drifting at the move's velocity. A dynamic one
            // gets its earlier velocity back, so changes made by contacts during the move are
            // dropped.
            b.body->SetLinearVelocity(b.body->GetType() == b2_kinematicBody ? b2Vec2(0, 0) : b.kept_velocity);
        }
        if (b.body->GetType() == b2_staticBody || !b.body->IsAwake()) continue;
        Transform& t = b.object->transform();
        const b2Vec2 p = b.body->GetPosition();
        const Vec3 at = t.position();
        const Vec3 euler = t.euler_angles();
        // Box2D knows only x, y and the turn about z; depth and the other two angles are carried
        // over from the transform.
        t.set_position({p.x, p.y, at.z});
        t.set_rotation(Quat::euler(euler.x, euler.y, b.body->GetAngle() * rad2deg));
        // Without this the step's own write would look like an outside change and the body would
        // be placed again next time.
        b.revision = t.revision();
    }
}

// ---- Rigidbody2D ----------------------------------------------------------------------------------

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->detach(*this);
}

void Rigidbody2D::on_enable() { engine().system<PhysicsWorld2D>().attach(*this); }
void Rigidbody2D::on_disable() {
    if (world_) world_->detach(*this);
}

// Order matters: changing fixed rotation makes Box2D recompute the mass and zero the spin, so mass
// and velocities come after it.
void Rigidbody2D::apply_settings() {
    if (!body_) return;
    b2Body& b = *body_->body;
    b.SetGravityScale(gravity_scale_);
    b.SetLinearDamping(drag_);
    b.SetAngularDamping(angular_drag_);
    b.SetFixedRotation(freeze_rotation_);
    if (b.GetType() == b2_dynamicBody) {
        b2MassData data;
        b.GetMassData(&data);
        const float base = data.mass > 0 ? data.mass : 1;
        // Inertia scales with mass to keep the shape's distribution: fixtures weighing 2 with
        // mass_ 6 give three times the inertia. A body without mass gets none.
        data.I = data.mass > 0 ? data.I * (mass_ / base) : 0;
        data.mass = mass_;
        b.SetMassData(&data);
    }
    if (b.GetType() != b2_staticBody) {
        b.SetLinearVelocity(to_b2(velocity_));
        b.SetAngularVelocity(angular_velocity_ * deg2rad);
    }
}

void Rigidbody2D::set_body_type(BodyType2D type) {
    velocity_ = velocity();
    body_type_ = type;
    if (world_) world_->rebuild(*this);
}
void Rigidbody2D::set_mass(float mass) {
    // apply_settings() writes the stored velocities into the body, so the live ones are copied
    // first or the body would jump back to older motion.
    velocity_ = velocity();
    angular_velocity_ = angular_velocity();
    // Zero or negative mass becomes 0.0001.
    mass_ = mass > 0 ? mass : 1e-4f;
    apply_settings();
}
void Rigidbody2D::set_gravity_scale(float scale) {
    gravity_scale_ = scale;
    if (body_) body_->body->SetGravityScale(scale);
}
void Rigidbody2D::set_drag(float drag) {
    drag_ = std::max(0.0f, drag);
    if (body_) body_->body->SetLinearDamping(drag_);
}
void Rigidbody2D::set_angular_drag(float drag) {
    angular_drag_ = std::max(0.0f, drag);
    if (body_) body_->body->SetAngularDamping(angular_drag_);
}
void Rigidbody2D::set_freeze_rotation(bool freeze) {
    freeze_rotation_ = freeze;
    if (body_) body_->body->SetFixedRotation(freeze);
}

// While attached, the b2Body holds the current value; the simulation does not update velocity_.
Vec2 Rigidbody2D::velocity() const { return body_ ? from_b2(body_->body->GetLinearVelocity()) : velocity_; }
void Rigidbody2D::set_velocity(Vec2 velocity) {
    velocity_ = velocity;
    if (body_) body_->body->SetLinearVelocity(to_b2(velocity));
}
float Rigidbody2D::angular_velocity() const {
    return body_ ? body_->body->GetAngularVelocity() * rad2deg : angular_velocity_;
}
void Rigidbody2D::set_angular_velocity(float degrees_per_second) {
    angular_velocity_ = degrees_per_second;
    if (body_) body_->body->SetAngularVelocity(degrees_per_second * deg2rad);
}

Vec2 Rigidbody2D::position() const {
    // A transform changed since the last step shows here only once the body has been placed.
    if (body_) return from_b2(body_->body->GetPosition());
    const Vec3 p = transform().position();
    return {p.x, p.y};
}

// Only records the target; the next step carries it out. A later call before then replaces it, and
// without a body the request is dropped.
void Rigidbody2D::move_position(Vec2 target) {
    if (!body_) return;
    body_->moving = true;
    body_->target = target;
}

void Rigidbody2D::add_force(Vec2 force) {
    // The flag wakes a sleeping body, which would otherwise ignore the force.
    if (body_) body_->body->ApplyForceToCenter(to_b2(force), true);
}
void Rigidbody2D::add_impulse(Vec2 impulse) {
    if (body_) body_->body->ApplyLinearImpulseToCenter(to_b2(impulse), true);
}

// ---- colliders --------------------------------------------------------------------------------------

Collider2D::~Collider2D() {
    // Does nothing if on_disable() already detached it, as detaching clears world_.
    if (world_) world_->detach(*this);
}
void Collider2D::on_enable() { engine().system<PhysicsWorld2D>().attach(*this); }
void Collider2D::on_disable() {
    if (world_) world_->detach(*this);
}
void Collider2D::set_offset(Vec2 offset) {
    offset_ = offset;
    shape_changed();
}
void Collider2D::set_is_trigger(bool trigger) {
    is_trigger_ = trigger;
    shape_changed();
}
// Call after storing the new value, because the rebuild reads it back through add_fixture(). While
// detached, the value waits for the next attach.
void Collider2D::shape_changed() {
    if (world_) world_->rebuild(*this);
}

void BoxCollider2D::set_size(Vec2 size) {
    size_ = size;
    shape_changed();
}
// Size 2 by 1 at scale (-3, 1) gives half extents 3 and 0.5. The floor of 0.005 keeps a zero size
// from making a degenerate polygon. The offset keeps the scale's sign, so a mirrored object
// mirrors it.
void BoxCollider2D::add_fixture(b2Body& body, Vec2 s) const {
    b2PolygonShape box;
    const float hx = std::max(0.005f, std::abs(size_.x * s.x) * 0.5f);
    const float hy = std::max(0.005f, std::abs(size_.y * s.y) * 0.5f);
    box.SetAsBox(hx, hy, {offset().x * s.x, offset().y * s.y}, 0);
    const b2FixtureDef def = fixture_def(*this, box);
    body.CreateFixture(&def);
}

void CircleCollider2D::set_radius(float radius) {
    radius_ = radius;
    shape_changed();
}
void CircleCollider2D::add_fixture(b2Body& body, Vec2 s) const {
    b2CircleShape circle;
    circle.m_p = {offset().x * s.x, offset().y * s.y};
    // A circle cannot stretch, so the larger scale wins: radius 0.5 at scale (2, -3) becomes 1.5.
    circle.m_radius = std::max(0.005f, std::abs(radius_) * std::max(std::abs(s.x), std::abs(s.y)));
    const b2FixtureDef def = fixture_def(*this, circle);
    body.CreateFixture(&def);
}

namespace {
// The variable exists only so that its initialiser registers the enum names during static
// initialisation.
const bool body_types = [] {
    register_enum<BodyType2D>("BodyType2D", {{"Dynamic", BodyType2D::dynamic},
                                             {"Kinematic", BodyType2D::kinematic},
                                             {"Static", BodyType2D::static_body}});
    return true;
}();
}  // namespace

}  // namespace platform::physics

using platform::physics::Rigidbody2D;
AXESTORM_REGISTER_TYPE_NAMED(Rigidbody2D, "Rigidbody2D") {
    // Properties go through the setters, so a value written by name also reaches a live b2Body.
    type.property("body_type", &Rigidbody2D::body_type, &Rigidbody2D::set_body_type)
        .property("mass", &Rigidbody2D::mass, &Rigidbody2D::set_mass)
        .property("gravity_scale", &Rigidbody2D::gravity_scale, &Rigidbody2D::set_gravity_scale)
        .property("drag", &Rigidbody2D::drag, &Rigidbody2D::set_drag)
        .property("angular_drag", &Rigidbody2D::angular_drag, &Rigidbody2D::set_angular_drag)
        .property("freeze_rotation", &Rigidbody2D::freeze_rotation, &Rigidbody2D::set_freeze_rotation)
        .property("velocity", &Rigidbody2D::velocity, &Rigidbody2D::set_velocity)
        .property("angular_velocity", &Rigidbody2D::angular_velocity, &Rigidbody2D::set_angular_velocity);
}

using platform::physics::Collider2D;
AXESTORM_REGISTER_TYPE_NAMED(Collider2D, "Collider2D") {
    type.property("offset", &Collider2D::offset, &Collider2D::set_offset)
        .property("is_trigger", &Collider2D::is_trigger, &Collider2D::set_is_trigger);
}

using platform::physics::BoxCollider2D;
AXESTORM_REGISTER_TYPE_NAMED(BoxCollider2D, "BoxCollider2D") {
    // Offset and is_trigger are registered on the base, so only the size is added here.
    type.base<Collider2D>().property("size", &BoxCollider2D::size, &BoxCollider2D::set_size);
}

using platform::physics::CircleCollider2D;
AXESTORM_REGISTER_TYPE_NAMED(CircleCollider2D, "CircleCollider2D") {
    type.base<Collider2D>().property("radius", &CircleCollider2D::radius, &CircleCollider2D::set_radius);
}
