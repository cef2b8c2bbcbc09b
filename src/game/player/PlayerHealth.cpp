/*
 * Takes damage, shows the new total on the health bar and handles death once. Checkdied latches at
 * the first total of zero or less, so later hits still lower the number and the bar but do not
 * report the loss again.
 */
#include "game/player/PlayerHealth.hpp"

#include "game/enemies/Weapon.hpp"
#include "game/level/GameManager.hpp"
#include "game/level/InGameUiHandler.hpp"
#include "platform/animation/animator.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

void PlayerHealth::HealthSub(int damage) {
    // Wraps like the 32-bit integer it is instead of overflowing.
    TotalHeath = static_cast<std::int32_t>(static_cast<std::uint32_t>(TotalHeath) - static_cast<std::uint32_t>(damage));
    // Comes before the early return so that the killing hit reaches the bar too; 30 minus 50 sends
    // -20.
    InGameUiHandler::_Instance->PlayerHealth->set_value(float(TotalHeath));
    if (TotalHeath > 0 || Checkdied) return;
    Checkdied = true;
    if (auto* animator = get_component<platform::animation::Animator>()) animator->set_trigger("Death");
    for (Weapon* gun : engine().find_objects_of_type<Weapon>()) gun->target.reset();
    GameManager::Instance->GameLoss();
}

AXESTORM_REGISTER_COMPONENT(PlayerHealth) {
    type.field("TotalHeath", &PlayerHealth::TotalHeath).method("HealthSub", &PlayerHealth::HealthSub);
}
