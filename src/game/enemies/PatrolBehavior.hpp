// The melee enemy's patrol: walks straight from one randomly drawn patrol point to the next in the
// x-y plane (z is held at 0 while it walks) until Space goes down.
#pragma once

#include "game/enemies/PatrolSpots.hpp"
#include "platform/animation/state_behaviour.hpp"

class PatrolBehavior : public platform::animation::StateBehaviour {
public:
    static constexpr float reach_distance = 0.2f;

    float speed = 0;  // units per second

    void on_state_enter(platform::animation::Animator& animator, const platform::animation::StateInfo& state,
                        int layer) override;
    void on_state_update(platform::animation::Animator& animator, const platform::animation::StateInfo& state,
                         int layer) override;
    void on_state_exit(platform::animation::Animator&, const platform::animation::StateInfo&, int) override {}

    int target_index() const { return randomSpot; }

private:
    void draw_spot(platform::animation::Animator& animator);

    platform::Ref<PatrolSpots> patrol;
    int randomSpot = 0;
};
