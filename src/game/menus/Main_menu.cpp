/*
 * Registers the component with an empty body, exposing no fields or methods.
 */
#include "game/menus/Main_menu.hpp"

#include "platform/runtime/reflect.hpp"

AXESTORM_REGISTER_COMPONENT(Main_menu) {}
