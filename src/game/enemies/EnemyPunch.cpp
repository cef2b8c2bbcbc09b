/*
 * Finds the player afresh on each call, so no reference is kept between punches. Damage goes
 * straight to PlayerHealth, with no collider involved.
 */
#include "game/enemies/EnemyPunch.hpp"

#include "game/player/PlayerHealth.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

void EnemyPunch::Punch() {
    platform::GameObject* player = engine().find_with_tag("Player");
    // A missing player or one out of reach is a silent miss; a player at exactly `reach` is still
    // hit.
    if (!player || platform::distance(player->transform().position(), transform().position()) > reach) return;
    auto* health = player->get_component<PlayerHealth>();
    if (!health) throw platform::NullReference("'" + player->path() + "' has no PlayerHealth");
    // Counted after the checks above, so `hits()` gives blows dealt, not swings made.
    ++hits_;
    health->HealthSub(engine().random().range(damage_min, damage_max_excl));
}

AXESTORM_REGISTER_COMPONENT(EnemyPunch) { type.field("reach", &EnemyPunch::reach).method("Punch", &EnemyPunch::Punch); }
