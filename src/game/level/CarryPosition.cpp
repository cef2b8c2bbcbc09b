/*
 * Registers both anchors by name, so scene data can fill them.
 */
#include "game/level/CarryPosition.hpp"

#include "platform/runtime/reflect.hpp"

AXESTORM_REGISTER_COMPONENT(CarryPosition) {
    type.field("HandPos", &CarryPosition::HandPos).field("LeftShoulder", &CarryPosition::LeftShoulder);
}
