// The orbiting third-person camera rig: a camera held at a distance from a followed target,
// turned around it by two look axes. The horizontal axis is the camera's heading in degrees
// (0 looks along +z, 90 along +x) and code may set it; the vertical axis is the camera's
// elevation above the target in degrees, kept between its limits. The axes are read by name
// through the AxisProvider every frame, scaled by their speed and the scaled frame time.
#pragma once

#include <string>

#include "platform/math/quaternion.hpp"
#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/object.hpp"

namespace platform::kits {

class FreeLookCamera : public Component {
public:
    ~FreeLookCamera() override;
    Ref<GameObject> follow;  // the target orbited
    Ref<GameObject> camera;  // the object placed; this rig's own object when empty
    float distance = 6;      // from the look point
    float height = 1.6f;     // of the look point above the target's origin

    std::string x_axis_name = "Mouse X";
    float x_axis_speed = 300;  // degrees per second at axis value 1
    bool invert_x = false;

    float y_axis_value = 15;  // elevation in degrees; positive looks down on the target
    float y_axis_min = -20;
    float y_axis_max = 70;
    std::string y_axis_name = "Mouse Y";
    float y_axis_speed = 120;  // pushing the axis up lowers the camera, so the view tilts up
    bool invert_y = false;

    float x_axis_value() const { return x_axis_value_; }
    // Taken as given; only turning by the axis wraps it into -180 … 180.
    void set_x_axis_value(float degrees);
    void set_y_axis_value(float degrees);

    // Where the camera goes for the current axis values, or false without a target.
    bool compute_pose(Vec3& position, Quat& rotation) const;

    void late_update() override;

private:
    float x_axis_value_ = 0;
};

}  // namespace platform::kits
