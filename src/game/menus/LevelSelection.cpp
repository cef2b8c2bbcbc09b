/*
 * Turns the stored level count into one visible button per level, storing a count of 1 first when
 * there is none.
 */
#include "game/menus/LevelSelection.hpp"

#include "game/core/Prefs.hpp"
#include "platform/runtime/checked.hpp"
#include "platform/runtime/reflect.hpp"

using platform::at;

void LevelSelection::on_enable() {
    auto& prefs = Prefs();
    if (!prefs.has_key("Levels")) prefs.set_int("Levels", 1);
    const int unlocked = prefs.get_int("Levels");
    for (std::size_t n = 1; n < UnlockButtons.size(); ++n) {
        // The locked button first, then the playable one.
        bool playable = static_cast<long long>(n) <= unlocked;
        // With 3 stored, n = 3 is playable and n = 4 locked. The loop is bounded by UnlockButtons
        // alone, so LockedButtons is indexed through at.
        at(LockedButtons, static_cast<long long>(n), "LockedButtons")->set_active(!playable);
        UnlockButtons[n]->set_active(playable);
    }
}

AXESTORM_REGISTER_COMPONENT(LevelSelection) {
    type.field("UnlockButtons", &LevelSelection::UnlockButtons).field("LockedButtons", &LevelSelection::LockedButtons);
}
