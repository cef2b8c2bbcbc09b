// The holder of a level's patrol points (the object tagged "PatrolSpots"); patrolling enemies pick
// their next point from it at random.
#pragma once

#include <vector>

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class PatrolSpots : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> patrolPoints;  // their transforms are read
};
