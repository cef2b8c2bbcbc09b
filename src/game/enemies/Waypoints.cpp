/*
 * Moves the object towards the waypoint at index `current` and steps the index on when that
 * waypoint is near. Enabling the object puts it back at the first waypoint and shows the damage
 * object.
 */
#include "game/enemies/Waypoints.hpp"

#include "platform/math/helpers.hpp"
#include "platform/runtime/checked.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

void Waypoints::on_enable() { Setatzero(); }

void Waypoints::Setatzero() {
    // Only the position is reset: if `current` is 2, the object next flies from waypoint 0
    // straight towards waypoint 2.
    transform().set_position(platform::at(waypoints, 0, "waypoints")->transform().position());
    Damageobj->set_active(true);
}

void Waypoints::update() {
    const float dt = engine().time().delta();
    if (platform::distance(transform().position(), platform::at(waypoints, current, "waypoints")->transform().position()) <
        WPradius) {
        // With 3 waypoints the index runs 0, 1, 2 and then back to 0. It changes before the move,
        // so this same frame already heads for the new waypoint.
        ++current;
        if (current >= static_cast<int>(waypoints.size())) current = 0;
    }
    platform::Transform& target = platform::at(waypoints, current, "waypoints")->transform();
    transform().set_position(platform::move_towards(transform().position(), target.position(), speed * dt));
    // Measured after the move; the rotation is left alone until the target is less than 5 units
    // away.
    if (platform::distance(transform().position(), target.position()) < turn_distance)
        transform().set_rotation(platform::rotation_blend(transform().rotation(), target.rotation(), speed * dt));
}

AXESTORM_REGISTER_COMPONENT(Waypoints) {
    type.field("waypoints", &Waypoints::waypoints)
        .field("Damageobj", &Waypoints::Damageobj)
        .field("current", &Waypoints::current)
        .field("speed", &Waypoints::speed)
        .field("WPradius", &Waypoints::WPradius)
        .method("Setatzero", &Waypoints::Setatzero);
}
