// The melee enemy's chase: plays the enemy's own sound on entry, runs its navigation agent after
// the player every frame and, once closer than the attack distance, stops it and asks for the
// attack.
#pragma once

#include "platform/animation/state_behaviour.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/runtime/game_object.hpp"

class FollowBehavior : public platform::animation::StateBehaviour {
public:
    static constexpr float attack_distance = 1.5f;

    void on_state_enter(platform::animation::Animator& animator, const platform::animation::StateInfo& state,
                        int layer) override;
    void on_state_update(platform::animation::Animator& animator, const platform::animation::StateInfo& state,
                         int layer) override;
    void on_state_exit(platform::animation::Animator&, const platform::animation::StateInfo&, int) override {}

private:
    platform::Ref<platform::audio::AudioSource> source;
    platform::Ref<platform::GameObject> playerPos;  // the player's object; its transform is read
    platform::Ref<platform::navigation::NavMeshAgent> _agent;
};
