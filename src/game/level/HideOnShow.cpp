/*
 * Switches off each listed object on enabling and skips empty entries; nothing here switches them
 * on again.
 */
#include "game/level/HideOnShow.hpp"

#include "platform/runtime/reflect.hpp"

void HideOnShow::on_enable() {
    for (auto& object : Objects)
        if (object) object->set_active(false);
}

AXESTORM_REGISTER_COMPONENT(HideOnShow) { type.field("Objects", &HideOnShow::Objects); }
