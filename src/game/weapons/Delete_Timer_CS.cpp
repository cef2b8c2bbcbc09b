/*
 * Schedules the destruction of its own object once, at start, with `lifeTime` as delay.
 */
#include "game/weapons/Delete_Timer_CS.hpp"

#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

void Delete_Timer_CS::start() { engine().destroy(game_object(), lifeTime); }

AXESTORM_REGISTER_COMPONENT(Delete_Timer_CS) { type.field("lifeTime", &Delete_Timer_CS::lifeTime); }
