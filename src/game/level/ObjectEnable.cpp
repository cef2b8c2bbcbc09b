/*
 * Shows the target in on_enable and registers it for scene data.
 */
#include "game/level/ObjectEnable.hpp"

#include "platform/runtime/reflect.hpp"

void ObjectEnable::on_enable() { Object->set_active(true); }

AXESTORM_REGISTER_COMPONENT(ObjectEnable) { type.field("Object", &ObjectEnable::Object); }
