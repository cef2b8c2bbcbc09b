/*
 * Each frame the aim object's direction is read in the hull's frame, and the turret's yaw and the
 * gun's pitch step towards it at limited speeds. start decides whether update does anything and
 * takes over the gun's pitch from the scene, so the gun moves on from there. The yaw is read back
 * from the turret's transform each frame, while the pitch is kept in elevation_, which overwrites
 * other changes to the gun's local rotation.
 */
#include "platform/kits/tracked_vehicle_turret.hpp"

#include <cmath>

#include "platform/math/helpers.hpp"
#include "platform/math/quaternion.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/runtime/transform.hpp"
#include "platform/services/log.hpp"

namespace platform::kits {

namespace {
constexpr float degrees_per_radian = 57.29578f;
}

void TrackedVehicleTurret::start() {
    ready_ = turret.get() && aim.get();
    if (!turret.get()) log::error("TrackedVehicleTurret on '{}' has no turret; it does not aim", game_object().path());
    if (!aim.get()) log::error("TrackedVehicleTurret on '{}' has no aim object; it does not aim", game_object().path());
    if (GameObject* g = gun.get()) {
        const float pitch = g->transform().local_euler_angles().x;
        // Positive pitch tips the gun down, hence the minus. Measuring from 0 brings the angle
        // into the signed range first: a pitch of 350 is -10, so an elevation of 10.
        elevation_ = -delta_angle(0, pitch);
    }
}

void TrackedVehicleTurret::aim_angles(float& heading, float& elevation) const {
    const Vec3 look = inverse(transform().rotation()) * aim->transform().forward();
    heading = std::atan2(look.x, look.z) * degrees_per_radian;
    // A look straight along the hull's left gives -90 from atan2, which becomes 270.
    if (heading < 0) heading += 360;
    // Rounding can leave look.y slightly beyond 1, where asin would return NaN.
    elevation = std::asin(clamp(look.y, -1.0f, 1.0f)) * degrees_per_radian;
}

void TrackedVehicleTurret::update() {
    // ready_ is set only in start, so both references are checked again in case an object has gone
    // since.
    if (!ready_ || (has_id_ && id_ != current_id_) || !aim.get() || !turret.get()) return;
    float heading = 0, elevation = 0;
    aim_angles(heading, elevation);
    const float dt = engine().time().delta();

    Transform& t = turret->transform();
    const float current = t.local_euler_angles().y;
    t.set_local_rotation(Quat::euler({0, move_towards_angle(current, heading, turn_speed * dt), 0}));

    if (GameObject* g = gun.get()) {
        // The limits apply to the target, not to elevation_, so a gun that starts outside them
        // glides in at elevation_speed instead of jumping.
        const float target = clamp(elevation, min_elevation, max_elevation);
        elevation_ = move_towards(elevation_, target, elevation_speed * dt);
        g->transform().set_local_rotation(Quat::euler({-elevation_, 0, 0}));
    }
}

void TrackedVehicleTurret::get_id(int id) {
    has_id_ = true;
    id_ = id;
}

void TrackedVehicleTurret::get_current_id(int id) { current_id_ = id; }

// Defined here so that any code using the type links this file, and its registration with it.
TrackedVehicleTurret::~TrackedVehicleTurret() = default;

}  // namespace platform::kits

using platform::kits::TrackedVehicleTurret;
AXESTORM_REGISTER_TYPE_NAMED(TrackedVehicleTurret, "TrackedVehicleTurret") {
    type.field("turret", &TrackedVehicleTurret::turret)
        .field("gun", &TrackedVehicleTurret::gun)
        .field("aim", &TrackedVehicleTurret::aim)
        .field("turn_speed", &TrackedVehicleTurret::turn_speed)
        .field("elevation_speed", &TrackedVehicleTurret::elevation_speed)
        .field("min_elevation", &TrackedVehicleTurret::min_elevation)
        .field("max_elevation", &TrackedVehicleTurret::max_elevation)
        .method("Get_ID", &TrackedVehicleTurret::get_id)
        .method("Get_Current_ID", &TrackedVehicleTurret::get_current_id);
}
