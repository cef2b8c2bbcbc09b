/*
 * Hides the target in on_enable and registers it for scene data.
 */
#include "game/level/ObjectDisable.hpp"

#include "platform/runtime/reflect.hpp"

void ObjectDisable::on_enable() { Object->set_active(false); }

AXESTORM_REGISTER_COMPONENT(ObjectDisable) { type.field("Object", &ObjectDisable::Object); }
