/*
 * Takes its target from the Weapon instead of searching itself; while there is none, the rotation
 * stays unchanged.
 */
#include "game/enemies/lookatplayer.hpp"

#include "platform/runtime/reflect.hpp"

void lookatplayer::update() {
    if (_weapon->target) transform().look_at(_weapon->target->transform().position(), {0, 1, 0});
}

AXESTORM_REGISTER_COMPONENT(lookatplayer) { type.field("_weapon", &lookatplayer::_weapon); }
