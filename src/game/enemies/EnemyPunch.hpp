// The melee enemy's fist. The punch clip calls `Punch` at the moment the arm is out: a player
// within reach takes a hit of the same size and by the same call as an enemy bullet's
// (PlayerHealth.HealthSub with 5 or 6).
#pragma once

#include "platform/runtime/component.hpp"

class EnemyPunch : public platform::Component {
public:
    static constexpr int damage_min = 5;      // inclusive
    static constexpr int damage_max_excl = 7;  // exclusive

    float reach = 2.0f;  // from the enemy's position to the player's; above the attack distance

    void Punch();
    int hits() const { return hits_; }

private:
    int hits_ = 0;
};
