/*
 * Hinges the object's Rigidbody to another one through a Bullet constraint that the joint owns.
 * start() checks the settings once and tries to connect; fixed_update() keeps trying while there
 * is no constraint, since both bodies must be in the physics world first. Disabling or destroying
 * the joint removes the constraint, and so does drop_constraints() when one of the bodies leaves
 * the world.
 */
#include "platform/physics/hinge_joint.hpp"

#include <cmath>

#include "platform/math/helpers.hpp"
#include "platform/physics/internal/world_state.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/runtime/transform.hpp"
#include "platform/services/log.hpp"

namespace platform::physics {

using detail::to_bt;

HingeJoint::HingeJoint() = default;
HingeJoint::~HingeJoint() { disconnect(); }

bool HingeJoint::check_setup() {
    const std::string where = game_object().path();
    if (!get_component<Rigidbody>()) {
        log::error("HingeJoint on '{}' has no Rigidbody to hinge", where);
    } else if (!connected_body) {
        log::error("HingeJoint on '{}': connected body is not set", where);
    } else if (connected_body.get() == get_component<Rigidbody>()) {
        log::error("HingeJoint on '{}': connected body is its own Rigidbody", where);
    } else if (!std::isfinite(axis.x) || !std::isfinite(axis.y) || !std::isfinite(axis.z) ||
               !(length(axis) > 1e-5f) || !std::isfinite(anchor.x) || !std::isfinite(anchor.y) ||
               !std::isfinite(anchor.z)) {
        log::error("HingeJoint on '{}': axis ({}, {}, {}) or anchor ({}, {}, {}) is not usable", where, axis.x, axis.y,
                   axis.z, anchor.x, anchor.y, anchor.z);
    } else {
        return true;
    }
    // While this is set, connect() and fixed_update() do nothing, even if the joint is enabled
    // again.
    faulty_ = true;
    set_enabled(false);
    return false;
}

void HingeJoint::start() {
    if (check_setup()) connect();
}

void HingeJoint::fixed_update() {
    // Also restores the hinge after on_disable() or drop_constraints() has taken it away.
    if (!faulty_ && !constraint_) connect();
}

void HingeJoint::on_disable() { disconnect(); }

void HingeJoint::connect() {
    if (constraint_ || faulty_) return;
    Rigidbody* own = get_component<Rigidbody>();
    Rigidbody* other = connected_body.get();
    if (!own || !other) return;  // the connected body went away: nothing to hold on to
    PhysicsWorld& w = world(engine());
    detail::WorldState& state = w.state();
    // Gives null until the object has a Bullet body that is in the world; connect() then returns
    // and a later fixed_update() tries again.
    auto body_of = [&](GameObject& object) -> detail::Body* {
        auto it = state.by_object.find(&object);
        if (it == state.by_object.end() || !it->second->bt || !it->second->bt->isInWorld()) return nullptr;
        return it->second;
    };
    detail::Body* a = body_of(own->game_object());
    detail::Body* b = body_of(other->game_object());
    // The joint's own body must be dynamic, while the connected one may be of another kind.
    if (!a || !b || a->kind != detail::BodyKind::dynamic) return;

    // Frames relative to each body's pose in the physics world, which is its object's pose.
    const Transform& t = transform();
    const btTransform pose_a = a->bt->getWorldTransform();
    const btTransform pose_b = b->bt->getWorldTransform();
    // Bullet poses carry no scale, so it is applied here: anchor (0, 1, 0) at scale (1, 2, 1) lies
    // 2 units from the origin.
    const Vec3 scaled_anchor = scale(anchor, t.lossy_scale());
    const btVector3 world_anchor = pose_a * to_bt(scaled_anchor);
    const btVector3 world_axis = quatRotate(pose_a.getRotation(), to_bt(platform::normalized(axis)));
    // The same world point as seen from the other body. With unrotated bodies at x = 0 and x = 3
    // and a scaled anchor of (1, 0, 0), this is (-2, 0, 0).
    const btVector3 pivot_b = pose_b.inverse() * world_anchor;
    const btVector3 axis_b = quatRotate(pose_b.getRotation().inverse(), world_axis);
    constraint_ = std::make_unique<btHingeConstraint>(*a->bt, *b->bt, to_bt(scaled_anchor), pivot_b,
                                                      to_bt(platform::normalized(axis)), axis_b);
    // Lets drop_constraints() get from the Bullet constraint back to its joint.
    constraint_->setUserConstraintPtr(this);
    // The flag also makes Bullet list the constraint on both bodies, which is where
    // drop_constraints() looks for it.
    state.world.addConstraint(constraint_.get(), true);  // hinged bodies do not collide
    // Sleeping bodies would not respond to the new hinge until something woke them.
    a->bt->activate(true);
    b->bt->activate(true);
    world_ = &w;
}

void HingeJoint::disconnect() {
    if (!constraint_) return;
    // The world holds a plain pointer, so the constraint must leave it before being freed.
    if (world_) world_->state().world.removeConstraint(constraint_.get());
    constraint_.reset();
    world_ = nullptr;
}

namespace detail {

// Called before a body leaves the world for good: joints holding it let go first, while both of
// their bodies still exist.
void drop_constraints(WorldState& state, btRigidBody& body) {
    // removeConstraint() takes the entry off both bodies' lists, so the count shrinks each round
    // and the loop ends.
    while (body.getNumConstraintRefs() > 0) {
        btTypedConstraint* c = body.getConstraintRef(body.getNumConstraintRefs() - 1);
        auto* joint = static_cast<HingeJoint*>(c->getUserConstraintPtr());
        state.world.removeConstraint(c);
        // Frees the constraint only if the joint still owns this one; clearing both members makes
        // a later disconnect() a no-op.
        if (joint && joint->constraint_.get() == c) {
            joint->constraint_.reset();
            joint->world_ = nullptr;
        }
    }
}

}  // namespace detail

}  // namespace platform::physics

using platform::physics::HingeJoint;
AXESTORM_REGISTER_TYPE_NAMED(HingeJoint, "HingeJoint") {
    // These are plain fields without setters: connect() reads them when it builds the hinge, so a
    // later change does not alter an existing constraint.
    type.field("connected_body", &HingeJoint::connected_body)
        .field("anchor", &HingeJoint::anchor)
        .field("axis", &HingeJoint::axis);
}
