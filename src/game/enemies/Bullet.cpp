/*
 * Sets its velocity once, in `start`, and never steers afterwards; from then on only the trigger
 * callback acts. Hitting the player takes health, spawns the optional effect and removes the
 * bullet, in that order. Other colliders are logged and otherwise ignored.
 */
#include "game/enemies/Bullet.hpp"

#include "game/player/PlayerHealth.hpp"
#include "platform/math/helpers.hpp"
#include "platform/physics/collider.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/runtime/scene_builder.hpp"
#include "platform/services/log.hpp"

void Bullet::start() {
    rb = get_component<platform::physics::Rigidbody>();
    target = engine().find_with_tag("Player");
    platform::Vec3 direction = platform::normalized(target->transform().position() - transform().position());
    // Since the direction has unit length, distance does not change the launch speed. A player
    // straight along x gives (7, 0, 0) at the default moveSpeed, and the boost makes it (7, 17,
    // 0).
    moveDirection = direction * moveSpeed;
    rb->set_velocity({moveDirection.x, moveDirection.y + upward_boost, moveDirection.z});
    // Scheduled at launch, so a bullet that meets no player is still removed after 5 seconds.
    engine().destroy(game_object(), life_time);
}

void Bullet::on_trigger_enter(platform::Collider& other) {
    platform::GameObject& hit = other.game_object();
    platform::log::debug("Hit!{}", hit.name());
    if (!hit.compare_tag("Player")) return;
    int damage = engine().random().range(5, 7);
    auto* health = hit.get_component<PlayerHealth>();
    if (!health) throw platform::NullReference("'" + hit.path() + "' has no PlayerHealth");
    health->HealthSub(damage);
    if (HitFx) platform::spawn(engine(), *HitFx, transform().position(), platform::Quat::identity());
    platform::log::debug("Hit!");
    engine().destroy(game_object());
}

AXESTORM_REGISTER_COMPONENT(Bullet) {
    type.field("moveSpeed", &Bullet::moveSpeed).field("target", &Bullet::target).field("HitFx", &Bullet::HitFx);
}
