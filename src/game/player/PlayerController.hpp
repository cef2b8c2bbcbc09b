// A minimal top-down mover for a character in the 2D physics world: the "Horizontal" and
// "Vertical" axes move its 2D body at `speed`.
#pragma once

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

namespace platform::animation {
class Animator;
}
namespace platform::physics {
class Rigidbody2D;
}

class PlayerController : public platform::Component {
public:
    float speed = 0;

    void start() override;
    void update() override;
    void fixed_update() override;

private:
    platform::Ref<platform::physics::Rigidbody2D> rb2D;
    platform::Vec2 moveVelocity;
    platform::Ref<platform::animation::Animator> anim;
};
