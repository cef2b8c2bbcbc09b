/*
 * Registers the component without fields, as it holds no data.
 */
#include "game/level/MyMission.hpp"

#include "platform/runtime/reflect.hpp"

AXESTORM_REGISTER_COMPONENT(MyMission) {}
