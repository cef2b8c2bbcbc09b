// What the wheels read of the vehicle's drive controller (a component of the tracked-vehicle kit
// that hands itself to them with "Get_Wheel_Control"): its maximum speed, its wheel torque and the
// drive rate of each side. The controller is read through its registered fields, so the wheels
// work with any drive controller that publishes them; a controller that lacks one is reported by
// name (an exception the host's guard logs) instead of being read as 0.
#pragma once

#include "platform/runtime/component.hpp"

namespace drive_control {

float max_speed(const platform::Component& controller);
float wheel_torque(const platform::Component& controller);
float left_rate(const platform::Component& controller);
float right_rate(const platform::Component& controller);

}  // namespace drive_control
