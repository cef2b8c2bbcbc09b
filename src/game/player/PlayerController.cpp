/*
 * Samples the axes every frame in update and applies the resulting velocity in fixed_update, so
 * the body moves in step with physics while input is read at frame rate. moveVelocity is the only
 * link between the two.
 */
#include "game/player/PlayerController.hpp"

#include "platform/animation/animator.hpp"
#include "platform/input/input_system.hpp"
#include "platform/math/helpers.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

void PlayerController::start() {
    anim = get_component<platform::animation::Animator>();
    rb2D = get_component<platform::physics::Rigidbody2D>();
}

void PlayerController::update() {
    auto& input = platform::input::InputSystem::of(engine());
    platform::Vec2 axes{input.get_axis("Horizontal"), input.get_axis("Vertical")};
    // Normalizing keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71), again of
    // length 1.
    moveVelocity = platform::normalized(axes) * speed;
    anim->set_bool("isRunning", !platform::is_zero(axes));
}

void PlayerController::fixed_update() {
    rb2D->move_position(rb2D->position() + moveVelocity * engine().time().fixed_delta());
}

AXESTORM_REGISTER_COMPONENT(PlayerController) { type.field("speed", &PlayerController::speed); }
