/*
 * Holds the settings and motion of a simulated body and passes them on to a Bullet body while one
 * exists. Setters store the value in a field and, where a dynamic body is live, write it through;
 * velocity getters read the live body first and fall back on the field. Forces and torques go
 * straight to Bullet, while kinematic-style moves are queued in the world's shared state. Code
 * that calls apply_settings on a live body has to refresh the stored velocities first, because
 * that method writes them back. The end of the code registers the enums and properties under text
 * names.
 */
#include "platform/physics/rigidbody.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/math/helpers.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/internal/world_state.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

namespace platform::physics {

using detail::BodyKind;
using detail::from_bt;
using detail::to_bt;

namespace {

// Drag removes drag × dt of the velocity each step; Bullet's damping d keeps (1 - d)^dt of it.
float damping_for(float drag, float dt) {
    // The negated tests also catch NaN, and a zero dt must not reach the division below.
    if (!(drag > 0) || !(dt > 0)) return 0;
    // With drag 1 and dt 0.02, kept is 0.98 and the damping is 1 - 0.98^50, about 0.636; Bullet
    // then keeps 0.364^0.02 = 0.98 per step. Once drag × dt reaches 1, kept is 0 and the damping
    // is 1, a full stop in one step.
    const float kept = std::max(0.0f, 1.0f - drag * dt);
    return std::clamp(1.0f - std::pow(kept, 1.0f / dt), 0.0f, 1.0f);
}

// Gives 0 for a frozen axis and 1 for a free one, ready to be multiplied into a velocity per
// component.
btVector3 factors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return {has(c, x) ? 0.0f : 1.0f, has(c, y) ? 0.0f : 1.0f, has(c, z) ? 0.0f : 1.0f};
}

}  // namespace

// An object can be destroyed while still attached, so it leaves the world here too.
Rigidbody::~Rigidbody() {
    if (world_) world_->detach(*this);
}

void Rigidbody::on_enable() { world(engine()).attach(*this); }

// A body pushed before its own enable hook has run (a parent's hook reaching the bodies below it
// in the frame they appear) joins the world at once, so the push is not lost.
bool Rigidbody::dynamic_body() {
    if (!body_ && is_active_and_enabled()) world(engine()).attach(*this);
    // Attaching does not guarantee a dynamic body: a kinematic one also ends up here and must not
    // be pushed.
    return body_ && body_->kind == BodyKind::dynamic;
}

void Rigidbody::on_disable() {
    if (world_) world_->detach(*this);
}

// Writes the stored settings to a dynamic body in one go. It overwrites the live velocities with
// velocity_ and angular_velocity_, so a caller changing a body in motion must copy the current
// ones into those fields beforehand, or the body jumps back to an old speed.
void Rigidbody::apply_settings() {
    if (!body_ || body_->kind != BodyKind::dynamic) return;
    btRigidBody& bt = *body_->bt;
    const float dt = engine().time().fixed_delta();
    bt.setDamping(damping_for(drag_, dt), damping_for(angular_drag_, dt));
    if (use_gravity_) {
        bt.setFlags(bt.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        bt.setGravity(world_->state().world.getGravity());
    } else {
        // Zero gravity alone would not last: Bullet hands the world's gravity to bodies without
        // this flag when they are added or when the world's gravity changes.
        bt.setFlags(bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        bt.setGravity({0, 0, 0});
    }
    using C = RigidbodyConstraints;
    // The factors go in before the velocities because the lines below read them back. Bullet
    // applies them to forces and impulses but not to a velocity set directly, hence the
    // multiplication: with y frozen, (3, 5, 0) becomes (3, 0, 0).
    bt.setLinearFactor(factors(constraints_, C::freeze_position_x, C::freeze_position_y, C::freeze_position_z));
    bt.setAngularFactor(factors(constraints_, C::freeze_rotation_x, C::freeze_rotation_y, C::freeze_rotation_z));
    bt.setLinearVelocity(to_bt(velocity_) * bt.getLinearFactor());
    bt.setAngularVelocity(to_bt(angular_velocity_) * bt.getAngularFactor());
}

void Rigidbody::set_mass(float mass) {
    // Bullet treats mass 0 as a static body, so zero, negative and NaN masses become a tiny
    // positive one.
    mass_ = mass > 0 ? mass : 1e-4f;
    if (!body_ || body_->kind != BodyKind::dynamic) return;
    btRigidBody& bt = *body_->bt;
    btVector3 inertia(0, 0, 0);
    // Inertia depends on both shape and mass, so it is worked out again; the world-space tensor is
    // then refreshed at once, so that a torque impulse before the next step uses the new mass.
    bt.getCollisionShape()->calculateLocalInertia(mass_, inertia);
    bt.setMassProps(mass_, inertia);
    bt.updateInertiaTensor();
}

void Rigidbody::set_use_gravity(bool use) {
    use_gravity_ = use;
    // Saves the live motion, which apply_settings is about to write back.
    velocity_ = velocity();
    angular_velocity_ = angular_velocity();
    apply_settings();
}

void Rigidbody::set_is_kinematic(bool kinematic) {
    if (kinematic == is_kinematic_) return;
    // The velocities must be read before the rebuild, while the old body can still report them.
    velocity_ = velocity();
    angular_velocity_ = angular_velocity();
    is_kinematic_ = kinematic;
    if (world_) world_->rebuild(*this);
}

void Rigidbody::set_drag(float drag) {
    drag_ = std::max(0.0f, drag);
    if (body_ && body_->kind == BodyKind::dynamic) {
        // The damping depends on the step length as well as on the drag, so it is derived from the
        // current fixed step.
        const float dt = engine().time().fixed_delta();
        body_->bt->setDamping(damping_for(drag_, dt), damping_for(angular_drag_, dt));
    }
}

void Rigidbody::set_angular_drag(float drag) {
    angular_drag_ = std::max(0.0f, drag);
    // Bullet takes both dampings in one call, so setting the unchanged linear drag again also
    // pushes the new angular one.
    set_drag(drag_);
}

void Rigidbody::set_max_angular_velocity(float radians_per_second) {
    max_angular_velocity_ = std::max(0.0f, radians_per_second);
    // No spin is limited here; the flag in the shared world state marks the caps as changed.
    if (world_) world_->state().caps_dirty = true;
}

void Rigidbody::set_constraints(RigidbodyConstraints constraints) {
    // Reading the live velocity first also means that motion lost on a frozen axis of a dynamic
    // body does not return when the axis is freed.
    velocity_ = velocity();
    angular_velocity_ = angular_velocity();
    constraints_ = constraints;
    apply_settings();
}

Vec3 Rigidbody::velocity() const {
    if (body_ && body_->kind == BodyKind::dynamic) return from_bt(body_->bt->getLinearVelocity());
    return velocity_;
}

void Rigidbody::set_velocity(Vec3 velocity) {
    // The field keeps the full value, while the body gets it without the frozen axes, so a dynamic
    // body reads back 0 on those.
    velocity_ = velocity;
    if (body_ && body_->kind == BodyKind::dynamic) {
        body_->bt->setLinearVelocity(to_bt(velocity) * body_->bt->getLinearFactor());
        // A sleeping body is not moved by the simulation, so it has to be woken for the new
        // velocity to show.
        body_->bt->activate(true);
    }
}

Vec3 Rigidbody::angular_velocity() const {
    if (body_ && body_->kind == BodyKind::dynamic) return from_bt(body_->bt->getAngularVelocity());
    return angular_velocity_;
}

void Rigidbody::set_angular_velocity(Vec3 radians_per_second) {
    angular_velocity_ = radians_per_second;
    if (body_ && body_->kind == BodyKind::dynamic) {
        body_->bt->setAngularVelocity(to_bt(radians_per_second) * body_->bt->getAngularFactor());
        body_->bt->activate(true);
    }
}

Vec3 Rigidbody::position() const {
    // The body's pose wins over the object's transform; the two can differ until the world syncs
    // them.
    if (body_) return from_bt(body_->bt->getWorldTransform().getOrigin());
    return transform().position();
}

Quat Rigidbody::rotation() const {
    if (body_) return from_bt(body_->bt->getWorldTransform().getRotation());
    return transform().rotation();
}

// For mass 2, a 0.02 step and a push of 10, the speed gained is 0.1 for force and 0.2 for
// acceleration after one step, 5 for impulse and 10 for velocity_change.
void Rigidbody::add_force(Vec3 force, ForceMode mode) {
    if (!dynamic_body()) return;
    btRigidBody& bt = *body_->bt;
    bt.activate(true);
    const btVector3 f = to_bt(force);
    switch (mode) {
        case ForceMode::force: bt.applyCentralForce(f); break;
        case ForceMode::acceleration: bt.applyCentralForce(f * mass_); break;
        case ForceMode::impulse: bt.applyCentralImpulse(f); break;
        // This bypasses Bullet's impulse code, which would apply the linear factor itself, so
        // frozen axes are masked by hand.
        case ForceMode::velocity_change: bt.setLinearVelocity(bt.getLinearVelocity() + f * bt.getLinearFactor()); break;
    }
}

void Rigidbody::add_relative_force(Vec3 local_force, ForceMode mode) { add_force(rotation() * local_force, mode); }

void Rigidbody::add_torque(Vec3 torque, ForceMode mode) {
    if (!dynamic_body()) return;
    btRigidBody& bt = *body_->bt;
    bt.activate(true);
    const btVector3 t = to_bt(torque);
    switch (mode) {
        case ForceMode::force: bt.applyTorque(t); break;
        case ForceMode::impulse: bt.applyTorqueImpulse(t); break;
        // Mass-free modes change the spin directly: over one step for acceleration, at once
        // for a velocity change.
        case ForceMode::acceleration:
            // A torque of 10 with a 0.02 step adds 0.2 rad/s, whatever the inertia.
            bt.setAngularVelocity(bt.getAngularVelocity() + t * engine().time().fixed_delta() * bt.getAngularFactor());
            break;
        case ForceMode::velocity_change:
            bt.setAngularVelocity(bt.getAngularVelocity() + t * bt.getAngularFactor());
            break;
    }
}

void Rigidbody::add_relative_torque(Vec3 local_torque, ForceMode mode) { add_torque(rotation() * local_torque, mode); }

void Rigidbody::add_force_at_position(Vec3 force, Vec3 world_point, ForceMode mode) {
    if (!dynamic_body()) return;
    btRigidBody& bt = *body_->bt;
    bt.activate(true);
    // Bullet expects the point as a world-space offset from the centre of mass, not as a position.
    const btVector3 arm = to_bt(world_point) - bt.getCenterOfMassPosition();
    const btVector3 f = to_bt(force);
    switch (mode) {
        case ForceMode::force: bt.applyForce(f, arm); break;
        // Scaling by mass cancels it out of the linear motion; the spin still depends on the
        // body's inertia.
        case ForceMode::acceleration: bt.applyForce(f * mass_, arm); break;
        case ForceMode::impulse: bt.applyImpulse(f, arm); break;
        case ForceMode::velocity_change: bt.applyImpulse(f * mass_, arm); break;
    }
}

void Rigidbody::add_explosion_force(float force, Vec3 point, float radius, float upwards_modifier, ForceMode mode) {
    if (!dynamic_body()) return;
    const Vec3 at = position();
    const float d = distance(at, point);
    // A radius of zero or less means no range limit and no falloff. Otherwise strength falls
    // linearly: force 100, radius 5 and distance 2 give 60, and from distance 5 on there is no
    // push.
    if (radius > 0 && d >= radius) return;
    const float strength = radius > 0 ? force * (1.0f - d / radius) : force;
    // The modifier lowers the source for the direction alone, tilting the push upwards; the
    // falloff above still uses the real point.
    Vec3 direction = normalized(at - (point - Vec3{0, upwards_modifier, 0}));
    if (is_zero(direction)) direction = Vec3::up();
    add_force(direction * strength, mode);
}

void Rigidbody::move_position(Vec3 target) {
    if (!world_) return;
    // The two flags also tell whether this body is already queued, so they are tested before being
    // set. Moving and rotating it together makes one entry, and a repeated call just replaces the
    // target.
    if (!moving_position_ && !moving_rotation_) world_->state().moves.emplace_back(this);
    moving_position_ = true;
    target_position_ = target;
}

void Rigidbody::move_rotation(Quat target) {
    if (!world_) return;
    if (!moving_position_ && !moving_rotation_) world_->state().moves.emplace_back(this);
    moving_rotation_ = true;
    target_rotation_ = target.normalized();
}

bool Rigidbody::is_sleeping() const {
    // Without a body, or with a kinematic one, the answer is false.
    return body_ && body_->kind == BodyKind::dynamic && !body_->bt->isActive();
}

void Rigidbody::sleep() {
    if (body_ && body_->kind == BodyKind::dynamic) {
        // Clearing the velocities keeps the body from resuming its old motion when it is woken.
        body_->bt->setLinearVelocity({0, 0, 0});
        body_->bt->setAngularVelocity({0, 0, 0});
        body_->bt->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wake_up() {
    if (body_ && body_->kind == BodyKind::dynamic) body_->bt->activate(true);
}

namespace {
// The initializer runs during static initialization for its side effect, registering the enums;
// the bool itself carries no information.
const bool enums = [] {
    using C = RigidbodyConstraints;
    // Named combinations first, so a value reads back under its shortest name; every other
    // combination is written as its flags joined with '|'.
    std::vector<std::pair<std::string, C>> names = {
        {"None", C::none},
        {"FreezePositionX", C::freeze_position_x},
        {"FreezePositionY", C::freeze_position_y},
        {"FreezePositionZ", C::freeze_position_z},
        {"FreezeRotationX", C::freeze_rotation_x},
        {"FreezeRotationY", C::freeze_rotation_y},
        {"FreezeRotationZ", C::freeze_rotation_z},
        {"FreezePosition", C::freeze_position},
        {"FreezeRotation", C::freeze_rotation},
        {"FreezeAll", C::freeze_all},
    };
    const char* flag_names[] = {"FreezePositionX", "FreezePositionY", "FreezePositionZ",
                                "FreezeRotationX", "FreezeRotationY", "FreezeRotationZ"};
    for (unsigned bits = 1; bits < 64; ++bits) {
        // Relies on the six flags occupying bits 1 to 6 in the order of flag_names. For example,
        // bits 3 gives value 6, named "FreezePositionX|FreezePositionY".
        const C value = C(bits << 1);
        // Single flags and named groups are in the list already, so they are skipped to avoid a
        // second name for the same value.
        if (std::any_of(names.begin(), names.end(), [&](auto& n) { return n.second == value; })) continue;
        std::string name;
        for (int k = 0; k < 6; ++k)
            if (bits & (1u << k)) name += (name.empty() ? "" : "|") + std::string(flag_names[k]);
        names.emplace_back(name, value);
    }
    register_enum<C>("RigidbodyConstraints", names);
    register_enum<ForceMode>("ForceMode", {{"Force", ForceMode::force},
                                           {"Acceleration", ForceMode::acceleration},
                                           {"Impulse", ForceMode::impulse},
                                           {"VelocityChange", ForceMode::velocity_change}});
    return true;
}();
}  // namespace

}  // namespace platform::physics

using platform::physics::Rigidbody;
AXESTORM_REGISTER_TYPE_NAMED(Rigidbody, "Rigidbody") {
    // Properties are bound to the setters, not the fields, so a value written by name gets the
    // same clamping and reaches the live body in the same way as one set from code.
    type.property("mass", &Rigidbody::mass, &Rigidbody::set_mass)
        .property("use_gravity", &Rigidbody::use_gravity, &Rigidbody::set_use_gravity)
        .property("is_kinematic", &Rigidbody::is_kinematic, &Rigidbody::set_is_kinematic)
        .property("drag", &Rigidbody::drag, &Rigidbody::set_drag)
        .property("angular_drag", &Rigidbody::angular_drag, &Rigidbody::set_angular_drag)
        .property("max_angular_velocity", &Rigidbody::max_angular_velocity, &Rigidbody::set_max_angular_velocity)
        .property("constraints", &Rigidbody::constraints, &Rigidbody::set_constraints)
        .property("velocity", &Rigidbody::velocity, &Rigidbody::set_velocity)
        .property("angular_velocity", &Rigidbody::angular_velocity, &Rigidbody::set_angular_velocity)
        .method("WakeUp", &Rigidbody::wake_up)
        .method("Sleep", &Rigidbody::sleep);
}
