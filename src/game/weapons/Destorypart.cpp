/*
 * Gathers the rigid bodies below its object each time it is enabled and gives each one an
 * explosion impulse. The point is drawn anew per body, so the parts fly apart in unrelated
 * directions.
 */
#include "game/weapons/Destorypart.hpp"

#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

void Destorypart::on_enable() {
    // Enabling can happen repeatedly; stale handles must not pile up.
    rigs.clear();
    for (auto* body : game_object().get_components_in_children<platform::physics::Rigidbody>()) rigs.emplace_back(body);
    auto& random = engine().random();
    for (auto& body : rigs) {
        float x = random.range(fX.x, fX.y);
        float y = random.range(fY.x, fY.y);
        float z = random.range(fZ.x, fZ.y);
        body->add_explosion_force(200, {x, y, z}, 50, 20, platform::physics::ForceMode::impulse);
    }
}

AXESTORM_REGISTER_COMPONENT(Destorypart) {
    type.field("rigs", &Destorypart::rigs).field("fX", &Destorypart::fX).field("fY", &Destorypart::fY).field("fZ", &Destorypart::fZ);
}
