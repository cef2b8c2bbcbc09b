// What the wheels read of the vehicle's drive controller (the component that hands itself to them
// with "Get_Wheel_Control"): its maximum speed, its wheel torque and the drive rate of each side.
// They are read through the controller's registered fields, whichever kind of controller it is. A controller that lacks one is reported by name (an exception the host's guard logs)
// instead of being read as 0.
#pragma once

#include "platform/runtime/component.hpp"

namespace drive_control {

float max_speed(const platform::Component& controller);
float wheel_torque(const platform::Component& controller);
float left_rate(const platform::Component& controller);
float right_rate(const platform::Component& controller);

}  // namespace drive_control
