/*
 * Shows one of two objects and hides the other each time lockunlock runs. Only the presence of the
 * ownership key counts, not its value, so a key stored with 0 still means owned.
 */
#include "game/menus/locked_unlocked.hpp"

#include "game/core/Prefs.hpp"
#include "platform/runtime/reflect.hpp"

void locked_unlocked::on_enable() { lockunlock(); }

void locked_unlocked::lockunlock() {
    if (Prefs().has_key(OwnershipKey(CHar_number))) {
        Unlocked->set_active(true);
        Locked->set_active(false);
    } else {
        Unlocked->set_active(false);
        Locked->set_active(true);
    }
}

AXESTORM_REGISTER_COMPONENT(locked_unlocked) {
    type.field("CHar_number", &locked_unlocked::CHar_number)
        .field("Locked", &locked_unlocked::Locked)
        .field("Unlocked", &locked_unlocked::Unlocked)
        .method("lockunlock", &locked_unlocked::lockunlock);
}
