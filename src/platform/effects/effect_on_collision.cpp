/*
 * Spawns the effect template when a collision begins, if the component is enabled and the other
 * object passes the tag filter. Placement comes from the first contact alone; without contacts the
 * effect appears at this object's position, unrotated.
 */
#include "platform/effects/effect_on_collision.hpp"

#include "platform/physics/collision.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/runtime/scene_builder.hpp"

namespace platform::effects {

void EffectOnCollision::on_collision_enter(const Collision& collision) {
    // Contacts reach disabled components too; a switched-off effect stays quiet.
    if (!effect || !enabled()) return;
    if (!tag.empty() && !collision.game_object().compare_tag(tag)) return;
    Vec3 at = transform().position();
    Quat facing = Quat::identity();
    if (!collision.contacts.empty()) {
        at = collision.contacts.front().point;
        // The rotation takes the template's up axis (+Y) onto the reversed normal.
        facing = Quat::from_to({0, 1, 0}, -collision.contacts.front().normal);  // back out towards the striker
    }
    spawn(engine(), *effect, at, facing);
}

}  // namespace platform::effects

using platform::effects::EffectOnCollision;
AXESTORM_REGISTER_TYPE_NAMED(EffectOnCollision, "EffectOnCollision") {
    type.field("effect", &EffectOnCollision::effect).field("tag", &EffectOnCollision::tag);
}
