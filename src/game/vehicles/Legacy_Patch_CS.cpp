/*
 * Removes its own component on awake; the registration exposes no fields or methods.
 */
#include "game/vehicles/Legacy_Patch_CS.hpp"

#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

void Legacy_Patch_CS::awake() { engine().destroy(*this); }

AXESTORM_REGISTER_COMPONENT(Legacy_Patch_CS) {}
