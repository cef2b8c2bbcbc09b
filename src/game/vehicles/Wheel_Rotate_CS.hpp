// A driven wheel of a tracked vehicle: pushes its rigid body round with the drive controller's
// wheel torque in the sense of its side's drive rate, and caps its spin so that the rim never
// runs faster than the vehicle's maximum speed. The wheel may only spin about its local y axis.
#pragma once

#include "platform/math/vector.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class Wheel_Rotate_CS : public platform::Component {
public:
    void start() override;
    void update() override;
    void fixed_update() override;

    // Sent by the vehicle's drive controller, with itself, once it has started.
    void Get_Wheel_Control(platform::Component* controller);

    bool left_side() const { return isLeft; }
    float max_angular_velocity() const { return maxAngVelocity; }

private:
    bool isLeft = false;
    platform::Ref<platform::physics::Rigidbody> thisRigidbody;
    float maxAngVelocity = 0;
    platform::Ref<platform::Component> controlScript;
    platform::Transform* thisTransform = nullptr;
    platform::Vec3 initialAng{};
};
