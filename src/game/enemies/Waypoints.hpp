// Flies its object around a closed loop of waypoints, turning to each waypoint's orientation as it
// comes close.
#pragma once

#include <vector>

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class Waypoints : public platform::Component {
public:
    static constexpr float turn_distance = 5;

    std::vector<platform::Ref<platform::GameObject>> waypoints;
    platform::Ref<platform::GameObject> Damageobj;
    int current = 0;
    float speed = 0;
    float WPradius = 1;

    void on_enable() override;
    void update() override;
    // Back on the first waypoint, damage object shown; `current` is left as it is.
    void Setatzero();
};
