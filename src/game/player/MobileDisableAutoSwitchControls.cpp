/*
 * Registers the component; playerInput has to be assigned before start, because the flag is
 * written straight through it.
 */
#include "game/player/MobileDisableAutoSwitchControls.hpp"

#include "platform/runtime/reflect.hpp"

AXESTORM_REGISTER_COMPONENT(MobileDisableAutoSwitchControls) {
    type.field("playerInput", &MobileDisableAutoSwitchControls::playerInput)
        .method("DisableAutoSwitchControls", &MobileDisableAutoSwitchControls::DisableAutoSwitchControls);
}
