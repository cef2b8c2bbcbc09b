/*
 * Finds the player once in `start`, checks the range each frame and spawns the bullet template at
 * its own position when the waiting time is over. Without a player it stays quiet.
 */
#include "game/enemies/Weapon.hpp"

#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/runtime/scene_builder.hpp"

void Weapon::start() {
    target = engine().find_with_tag("Player");
    // No initial delay: a player already in range is shot at as soon as the clock passes this
    // moment.
    nextFire = float(engine().time().time());
}

void Weapon::update() {
    if (!target) return;
    if (platform::distance(transform().position(), target->transform().position()) < firing_range) CheckIfTimeToFire();
}

void Weapon::CheckIfTimeToFire() {
    const float now = float(engine().time().time());
    if (now <= nextFire) return;
    if (!bullet) throw platform::NullReference("Weapon on '" + game_object().path() + "' has no bullet template");
    platform::spawn(engine(), *bullet, transform().position(), platform::Quat::identity());
    // Counted from the actual shot, so time spent out of range is not made up with a burst.
    nextFire = now + fireRate;
}

AXESTORM_REGISTER_COMPONENT(Weapon) {
    type.field("bullet", &Weapon::bullet).field("fireRate", &Weapon::fireRate).field("target", &Weapon::target);
}
