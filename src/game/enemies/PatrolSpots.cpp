/*
 * Makes the list of patrol points available to scene data by name.
 */
#include "game/enemies/PatrolSpots.hpp"

#include "platform/runtime/reflect.hpp"

AXESTORM_REGISTER_COMPONENT(PatrolSpots) { type.field("patrolPoints", &PatrolSpots::patrolPoints); }
