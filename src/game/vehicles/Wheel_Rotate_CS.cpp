#include "game/vehicles/Wheel_Rotate_CS.hpp"

#include <cmath>

#include "game/vehicles/DriveControlReader.hpp"
#include "platform/physics/collider.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

using namespace platform;

namespace {
constexpr int driven_wheel_layer = 9;
}

void Wheel_Rotate_CS::start() {
    game_object().set_layer(driven_wheel_layer);
    thisRigidbody = get_component<physics::Rigidbody>();
    isLeft = transform().local_position().y > 0;
    thisTransform = &transform();
    initialAng = thisTransform->local_euler_angles();
}

void Wheel_Rotate_CS::Get_Wheel_Control(Component* controller) {
    Ref<Component> checked = controller;
    float radius = Ref<physics::SphereCollider>(get_component<physics::SphereCollider>())->radius();
    // Revolutions per second at the maximum speed, as radians per second.
    maxAngVelocity = drive_control::max_speed(*checked) / (radius * 6.2831855f) * 360.0f * 0.017453292f;
    // Kept only once it has answered: a controller that cannot drive is reported once, here,
    // and not again at every physics step.
    controlScript = checked;
}

void Wheel_Rotate_CS::fixed_update() {
    if (!controlScript) return;  // no drive controller has called yet
    float rate = isLeft ? drive_control::left_rate(*controlScript) : drive_control::right_rate(*controlScript);
    float sign = rate >= 0 ? 1.0f : -1.0f;
    thisRigidbody->add_relative_torque({0, sign * drive_control::wheel_torque(*controlScript), 0},
                                       physics::ForceMode::force);
    thisRigidbody->set_max_angular_velocity(std::fabs(rate * maxAngVelocity));
}

void Wheel_Rotate_CS::update() {
    if (!thisTransform) return;
    Vec3 current = thisTransform->local_euler_angles();
    thisTransform->set_local_euler_angles({initialAng.x, current.y, initialAng.z});
}

AXESTORM_REGISTER_COMPONENT(Wheel_Rotate_CS) { type.method("Get_Wheel_Control", &Wheel_Rotate_CS::Get_Wheel_Control); }
