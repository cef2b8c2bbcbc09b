#include "game/ads/adInitialize.hpp"

#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/runtime/scene_builder.hpp"

void adInitialize::start() {
    // A copy spawned earlier (and kept across scene loads) carries this exact name.
    if (engine().find_any("AdManager(Clone)")) return;
    if (!AdManagerPrefb) throw platform::NullReference("adInitialize on '" + game_object().path() + "' has no AdManagerPrefb");
    platform::spawn(engine(), *AdManagerPrefb);
}

AXESTORM_REGISTER_COMPONENT(adInitialize) { type.field("AdManagerPrefb", &adInitialize::AdManagerPrefb); }
