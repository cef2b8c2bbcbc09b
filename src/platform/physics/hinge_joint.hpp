// A hinge between this object's rigid body and a connected one (a wheel on its hull, a door on
// its frame): the two keep the anchor point together and turn about each other only around the
// axle axis. Both are given in this object's own frame.
//
// The joint is made once both bodies are in the physics world and is taken apart when either
// leaves it (switched off, destroyed); it is made again when both are back. Set-up faults (no own
// rigid body, no connected body, the body itself as the connected one, an axle with no direction)
// are logged naming the object, and the joint switches itself off.
#pragma once

#include <memory>

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/object.hpp"

class btHingeConstraint;
class btRigidBody;

namespace platform::physics {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct WorldState;
void drop_constraints(WorldState& state, btRigidBody& body);
}  // namespace detail

class HingeJoint : public Component {
public:
    HingeJoint();
    ~HingeJoint() override;

    Ref<Rigidbody> connected_body;
    Vec3 anchor{};         // in this object's frame
    Vec3 axis{0, 1, 0};    // the axle, in this object's frame

    bool connected() const { return constraint_ != nullptr; }

    void start() override;
    void fixed_update() override;
    void on_disable() override;

private:
    friend void detail::drop_constraints(detail::WorldState& state, btRigidBody& body);
    bool check_setup();
    void connect();
    void disconnect();

    std::unique_ptr<btHingeConstraint> constraint_;
    PhysicsWorld* world_ = nullptr;
    bool faulty_ = false;
};

}  // namespace platform::physics
