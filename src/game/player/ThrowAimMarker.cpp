#include "game/player/ThrowAimMarker.hpp"

#include "game/player/ThirdPersonController.hpp"
#include "game/weapons/BoomerangWeapon.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/runtime/transform.hpp"
#include "platform/services/log.hpp"

void ThrowAimMarker::start() {
    if (!Character.get())
        platform::log::warning("ThrowAimMarker on '{}' has no Character; it shows nothing", game_object().path());
    if (!Marker.get())
        platform::log::warning("ThrowAimMarker on '{}' has no Marker; it shows nothing", game_object().path());
}

bool ThrowAimMarker::ThrowReady() const {
    const ThirdPersonController* controller = Character.get();
    if (!controller || !controller->is_active_and_enabled()) return false;
    const platform::GameObject* thrown = controller->AxeReal.get();
    return controller->ActionFree() && thrown && !thrown->active_self();
}

platform::Vec3 ThrowAimMarker::AimPoint() const {
    const platform::Transform& character = Character.get()->transform();
    const platform::Vec3 feet = character.position();
    platform::Vec3 point = feet + character.forward() * BoomerangWeapon::outbound_forward;
    point.y = GroundHeight(point, feet.y);
    return point;
}

// The lowest ground surface under the point: buildings and tanks stand on the ground's layer too,
// and the marker belongs on the terrain beneath them, not on a roof. Past the ground's edge the
// character's own height serves.
float ThrowAimMarker::GroundHeight(platform::Vec3 point, float fallback) const {
    const platform::Vec3 from{point.x, fallback + ground_search, point.z};
    auto hits = platform::physics::raycast_all(engine(), from, {0, -1, 0}, 2 * ground_search, GroundLayers);
    return hits.empty() ? fallback : hits.back().point.y;
}

// After the frame steps, so the marker sees this frame's throw, punch, ground test and walk.
void ThrowAimMarker::late_update() {
    platform::GameObject* marker = Marker.get();
    if (!marker) return;
    const bool ready = ThrowReady();
    if (ready) marker->transform().set_position(AimPoint() + platform::Vec3{0, lift, 0});
    if (marker->active_self() != ready) marker->set_active(ready);
}

AXESTORM_REGISTER_COMPONENT(ThrowAimMarker) {
    type.field("Character", &ThrowAimMarker::Character)
        .field("Marker", &ThrowAimMarker::Marker)
        .field("GroundLayers", &ThrowAimMarker::GroundLayers);
}
