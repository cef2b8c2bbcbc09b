// What a collision hook receives: the other side of a new solid contact, read after the physics
// step. Handles, so a hook that destroys the other object leaves nothing dangling.
#pragma once

#include <vector>

#include "platform/math/vector.hpp"
#include "platform/runtime/object.hpp"

namespace platform {

class Collider;
class GameObject;
class Transform;
namespace physics {
class Rigidbody;
}

struct ContactPoint {
    Vec3 point;
    Vec3 normal;           // points away from the other collider, towards the receiver
    float separation = 0;  // negative while the shapes overlap
};

struct Collision {
    Ref<Collider> collider;              // the other object's collider that was touched
    Ref<physics::Rigidbody> rigidbody;   // the other object's rigid body; empty for a static collider
    std::vector<ContactPoint> contacts;
    Vec3 relative_velocity;              // the other object's velocity minus the receiver's
    Vec3 impulse;                        // total impulse the solver applied at the contact

    // The other object; throws NullReference when it has been destroyed since.
    GameObject& game_object() const;
    Transform& transform() const;
};

}  // namespace platform
