/*
 * Schedules its object's destruction at start; zero skips the call instead of destroying at once.
 */
#include "game/weapons/SelfDestruct.hpp"

#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

void SelfDestruct::start() {
    if (selfdestruct_in != 0) engine().destroy(game_object(), selfdestruct_in);
}

AXESTORM_REGISTER_COMPONENT(SelfDestruct) { type.field("selfdestruct_in", &SelfDestruct::selfdestruct_in); }
