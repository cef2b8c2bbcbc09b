// Feeds the virtual axes "Camera_X" and "Camera_Y" that turn a vehicle's orbit camera, from the
// look input: the named axes `x_axis`/`y_axis` (mouse movement, right stick) plus what an
// on-screen look pad hands to "SetLook" (its movement this frame, zero once the finger rests).
// The axes are written every frame and removed when this component is switched off.
#pragma once

#include <string>

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

namespace platform::kits {

class VehicleCameraAxes : public Component {
public:
    static constexpr const char* camera_x = "Camera_X";
    static constexpr const char* camera_y = "Camera_Y";

    ~VehicleCameraAxes() override;
    std::string x_axis = "Mouse X";
    std::string y_axis = "Mouse Y";
    float axis_scale = 1;
    float touch_scale = 0.1f;

    void set_look(Vec2 look) { touch_ = look; }
    void on_enable() override;
    void update() override;
    void on_disable() override;

private:
    Vec2 touch_;
};

}  // namespace platform::kits
