/*
 * Caches the player and the enemy's agent when the state is entered, then measures the distance
 * between the two on each update. Entry has to run first, because the update uses both references
 * without testing them.
 */
#include "game/enemies/AttachBehaviour.hpp"

#include "game/enemies/MeleeLookups.hpp"
#include "platform/animation/animator.hpp"
#include "platform/runtime/reflect.hpp"

using platform::animation::Animator;
using platform::animation::StateInfo;

void AttachBehaviour::on_state_enter(Animator& animator, const StateInfo&, int) {
    platform::GameObject& enemy = animator.game_object();
    playerPos = &melee::tagged(animator.engine(), "Player", enemy);
    _agent = &melee::required<platform::navigation::NavMeshAgent>(enemy, "navigation agent", enemy);
    // FollowBehavior stops the agent when it asks for the attack, so the agent is released here
    // before it gets its new destination.
    _agent->set_stopped(false);
    _agent->set_destination(playerPos->transform().position());  // once: the swing is not steered
}

void AttachBehaviour::on_state_update(Animator& animator, const StateInfo&, int) {
    // FollowBehavior attacks below the same 1.5, so at exactly 1.5 neither state changes the flag.
    if (platform::distance(playerPos->transform().position(), animator.transform().position()) > attack_distance) {
        _agent->set_stopped(false);
        animator.set_bool("AttackMode", false);
    }
}

AXESTORM_REGISTER_STATE_BEHAVIOUR(AttachBehaviour, "AttachBehaviour") {}
