/*
 * Both callbacks do nothing but raise the animator's "isFollowing" flag, and the class keeps no
 * state.
 */
#include "game/enemies/IdleBehavior.hpp"

#include "platform/animation/animator.hpp"
#include "platform/input/keyboard.hpp"
#include "platform/runtime/reflect.hpp"

using platform::animation::Animator;
using platform::animation::StateInfo;

void IdleBehavior::on_state_enter(Animator& animator, const StateInfo&, int) { animator.set_bool("isFollowing", true); }

void IdleBehavior::on_state_update(Animator& animator, const StateInfo&, int) {
    // Entry has already raised the flag, so the key matters only if something has lowered it
    // since.
    if (platform::input::Keyboard::of(animator.engine()).went_down("Space")) animator.set_bool("isFollowing", true);
}

AXESTORM_REGISTER_STATE_BEHAVIOUR(IdleBehavior, "IdleBehavior") {}
