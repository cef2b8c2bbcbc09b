/*
 * Looks up the sound source, the player and the agent on entry, and steers by them on each update.
 * The distance to the player decides between two outcomes: halt the agent and raise "AttackMode",
 * or refresh the destination. AttachBehaviour is the counterpart that lowers the same flag.
 */
#include "game/enemies/FollowBehavior.hpp"

#include "game/enemies/MeleeLookups.hpp"
#include "platform/animation/animator.hpp"
#include "platform/runtime/reflect.hpp"

using platform::animation::Animator;
using platform::animation::StateInfo;

void FollowBehavior::on_state_enter(Animator& animator, const StateInfo&, int) {
    platform::GameObject& enemy = animator.game_object();
    source = &melee::required<platform::audio::AudioSource>(enemy, "audio source", enemy);
    source->play();
    playerPos = &melee::tagged(animator.engine(), "Player", enemy);
    _agent = &melee::required<platform::navigation::NavMeshAgent>(enemy, "navigation agent", enemy);
    _agent->set_stopped(false);
    _agent->set_destination(playerPos->transform().position());
}

void FollowBehavior::on_state_update(Animator& animator, const StateInfo&, int) {
    const platform::Vec3 player = playerPos->transform().position();
    // Returns before the destination is refreshed, so the halted agent gets no new target in the
    // same update.
    if (platform::distance(player, animator.transform().position()) < attack_distance) {
        _agent->set_stopped(true);
        animator.set_bool("AttackMode", true);
        return;
    }
    // The state can still be updating after it has halted the agent, so a player who steps away
    // again needs the agent released first.
    if (_agent->is_stopped()) _agent->set_stopped(false);
    _agent->set_destination(player);
}

AXESTORM_REGISTER_STATE_BEHAVIOUR(FollowBehavior, "FollowBehavior") {}
