// The orbiting third-person camera rig: a camera held at a distance from a followed target,
// turned around it by two look axes. The horizontal axis is the camera's heading in degrees
// (0 looks along +z, 90 along +x) and code may set it; the vertical axis is the camera's
// elevation above the target in degrees, kept between its limits. The pointer axes are read by
// name through the AxisProvider every frame; a game controller's right stick turns the rig too.
// Both are scaled by their speed and the scaled frame time.
//
// The rig never turns upside down or straight down: whatever the scene's limits say, the
// elevation stays within lowest_elevation … highest_elevation, and the speeds within
// slowest_turn … fastest_turn. Scenery between the target and the camera pulls the camera in,
// so the target stays in view, and the camera never sinks below the ground under it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/math/quaternion.hpp"
#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/object.hpp"

namespace platform::kits {

class FreeLookCamera : public Component {
public:
    static constexpr float lowest_elevation = -30;   // degrees, looking up at the target
    static constexpr float highest_elevation = 65;   // degrees, well short of a top-down view
    static constexpr float slowest_turn = 10;        // degrees per second at axis value 1
    static constexpr float fastest_turn = 720;

    ~FreeLookCamera() override;
    // The target orbited. The level start points it at the character that plays.
    Ref<GameObject> follow;
    Ref<GameObject> camera;  // the object placed; this rig's own object when empty
    float distance = 6;      // from the look point
    float height = 1.6f;     // of the look point above the target's origin

    std::string x_axis_name = "Mouse X";
    float x_axis_speed = 300;  // degrees per second at axis value 1
    bool invert_x = false;

    float y_axis_value = 15;  // elevation in degrees; positive looks down on the target
    float y_axis_min = -20;
    float y_axis_max = 60;
    std::string y_axis_name = "Mouse Y";
    float y_axis_speed = 120;  // pushing the axis up lowers the camera, so the view tilts up
    bool invert_y = false;

    // A game controller's right stick, degrees per second at full deflection (with the same
    // inversion as the pointer axes).
    float stick_x_speed = 180;
    float stick_y_speed = 90;

    // What blocks the view and what counts as ground; the followed character's own layers belong
    // outside it. `clearance` keeps the camera off the surfaces it is pulled in front of.
    std::uint32_t obstacle_layers = 0xffffffffu;
    float clearance = 0.3f;

    float x_axis_value() const { return x_axis_value_; }
    // Taken as given; only turning by the axis wraps it into -180 … 180.
    void set_x_axis_value(float degrees);
    void set_y_axis_value(float degrees);
    // The elevation limits in force: the scene's, kept within the rig's own and in order.
    float lowest() const { return elevation_limits().first; }
    float highest() const { return elevation_limits().second; }

    // Where the camera goes for the current axis values, before scenery and ground are taken
    // into account; false without a target.
    bool compute_pose(Vec3& position, Quat& rotation) const;

    void late_update() override;

private:
    std::pair<float, float> elevation_limits() const;
    float within_limits(float elevation) const;
    // The point orbited and looked at, above the target's origin.
    Vec3 look_point_of(const GameObject& target) const;
    void turn(float dt);
    // Moves the camera in front of scenery and above the ground, still looking at the target.
    void keep_in_view(Vec3 look_point, Vec3& position, Quat& rotation);

    float x_axis_value_ = 0;
};

}  // namespace platform::kits
