/*
 * Ties the medium rectangle's visibility to this object's enabled state, through the shared ad
 * manager.
 */
#include "game/ads/MBREnableDisable.hpp"

#include "game/ads/AdManager.hpp"
#include "platform/runtime/reflect.hpp"

// Without a manager, both calls quietly do nothing.
void MBREnableDisable::on_enable() {
    if (AdManager* manager = AdManager::_Instance.get()) manager->ShowMRec();
}

void MBREnableDisable::on_disable() {
    if (AdManager* manager = AdManager::_Instance.get()) manager->HideMRec();
}

AXESTORM_REGISTER_COMPONENT(MBREnableDisable) {}
