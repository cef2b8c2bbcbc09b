/*
 * Each frame the two axes become track rates for other components to read, and each physics step a
 * ray looks for ground and, if it finds some, a sideways force works against sliding. start has to
 * come first, because it sets the layers the ray leaves out and finds the Rigidbody, without which
 * the physics step does nothing. Selection gates only the rates, so an unselected vehicle keeps
 * its sideways grip.
 */
#include "platform/kits/tracked_vehicle_drive.hpp"

#include <cmath>

#include "platform/kits/axis_provider.hpp"
#include "platform/math/helpers.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/runtime/transform.hpp"
#include "platform/services/log.hpp"

namespace platform::kits {

void TrackedVehicleDrive::rates_for(float forward, float turn, float& left_rate, float& right_rate) {
    // A NaN or infinite input counts as 0, not as full deflection.
    forward = clamp(std::isfinite(forward) ? forward : 0.0f, -1.0f, 1.0f);
    turn = clamp(std::isfinite(turn) ? turn : 0.0f, -1.0f, 1.0f);
    // Forward 1 with turn 0.5 gives left -1 (1.5 clamped, then mirrored) and right 0.5. Turn 1
    // alone gives -1 for both, which spins the vehicle on the spot.
    left_rate = -clamp(forward + turn, -1.0f, 1.0f);
    right_rate = clamp(forward - turn, -1.0f, 1.0f);
}

void TrackedVehicleDrive::start() {
    game_object().set_layer(hull_layer);
    for (std::size_t i = 0; i < drive_wheels.size(); ++i) {
        if (GameObject* wheel = drive_wheels[i].get()) wheel->set_layer(wheel_layer);
        else log::warning("TrackedVehicleDrive on '{}': drive wheel {} is not set", game_object().path(), i);
    }
    body_ = get_component<physics::Rigidbody>();
    if (!body_)
        log::error("TrackedVehicleDrive on '{}' has no Rigidbody; the tracks cannot move it", game_object().path());
    engine().broadcast_message(game_object(), "Get_Wheel_Control", Value(Link{this}), false);
}

void TrackedVehicleDrive::update() {
    if (!selected()) {
        // Cleared each frame while unselected, so wheels reading the rates don't keep driving at
        // the last ones.
        left_rate = right_rate = 0;
        return;
    }
    rates_for(AxisProvider::get_axis(forward_axis), AxisProvider::get_axis(turn_axis), left_rate, right_rate);
}

void TrackedVehicleDrive::on_disable() { left_rate = right_rate = 0; }

void TrackedVehicleDrive::fixed_update() {
    if (!body_ || body_->is_kinematic()) return;
    // The ray starts at the hull's own origin, so the vehicle's layers are masked out to keep its
    // own parts from counting as ground.
    const std::uint32_t not_vehicles = ~((1u << hull_layer) | (1u << wheel_layer));
    grounded_ = physics::raycast(engine(), transform().position(), -transform().up(), ground_reach, not_vehicles).has_value();
    if (!grounded_) return;

    // Sideways the tracks grip: take away part of the hull's sliding across its own right axis.
    const Vec3 right = transform().right();
    const float slide = dot(body_->velocity(), right);
    const float dt = engine().time().fixed_delta();
    // Mass times speed change over dt is the force that makes the change in one step. A slide of 2
    // with grip 0.5, mass 1000 and dt 0.02 gives -50000, which takes 1 off the slide.
    if (dt > 0) body_->add_force(right * (-slide * clamp01(side_grip) * body_->mass() / dt));
}

void TrackedVehicleDrive::get_id(int id) {
    has_id_ = true;
    id_ = id;
}

void TrackedVehicleDrive::get_current_id(int id) { current_id_ = id; }

// Defined here so that any code using the type links this file, and its registration with it.
TrackedVehicleDrive::~TrackedVehicleDrive() = default;

}  // namespace platform::kits

using platform::kits::TrackedVehicleDrive;
AXESTORM_REGISTER_TYPE_NAMED(TrackedVehicleDrive, "TrackedVehicleDrive") {
    type.field("forward_axis", &TrackedVehicleDrive::forward_axis)
        .field("turn_axis", &TrackedVehicleDrive::turn_axis)
        .field("max_speed", &TrackedVehicleDrive::max_speed)
        .field("wheel_torque", &TrackedVehicleDrive::wheel_torque)
        .field("side_grip", &TrackedVehicleDrive::side_grip)
        .field("ground_reach", &TrackedVehicleDrive::ground_reach)
        .field("drive_wheels", &TrackedVehicleDrive::drive_wheels)
        .field("left_rate", &TrackedVehicleDrive::left_rate)
        .field("right_rate", &TrackedVehicleDrive::right_rate)
        .method("Get_ID", &TrackedVehicleDrive::get_id)
        .method("Get_Current_ID", &TrackedVehicleDrive::get_current_id);
}
