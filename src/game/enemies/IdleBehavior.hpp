// The melee enemy's idle state: it asks to follow the player as soon as it is entered, and again
// whenever Space goes down.
#pragma once

#include "platform/animation/state_behaviour.hpp"

class IdleBehavior : public platform::animation::StateBehaviour {
public:
    void on_state_enter(platform::animation::Animator& animator, const platform::animation::StateInfo& state,
                        int layer) override;
    void on_state_update(platform::animation::Animator& animator, const platform::animation::StateInfo& state,
                         int layer) override;
    void on_state_exit(platform::animation::Animator&, const platform::animation::StateInfo&, int) override {}
};
