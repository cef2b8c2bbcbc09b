// The melee enemy's attack state: aims its agent at where the player stood on entry and, once the
// player is farther than the attack distance, sets the agent going again and drops the attack.
#pragma once

#include "platform/animation/state_behaviour.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/runtime/game_object.hpp"

class AttachBehaviour : public platform::animation::StateBehaviour {
public:
    static constexpr float attack_distance = 1.5f;

    void on_state_enter(platform::animation::Animator& animator, const platform::animation::StateInfo& state,
                        int layer) override;
    void on_state_update(platform::animation::Animator& animator, const platform::animation::StateInfo& state,
                         int layer) override;

private:
    platform::Ref<platform::GameObject> playerPos;  // the player's object; its transform is read
    platform::Ref<platform::navigation::NavMeshAgent> _agent;
};
