#include "platform/kits/free_look_camera.hpp"

#include <cmath>

#include "platform/kits/axis_provider.hpp"
#include "platform/math/helpers.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

namespace platform::kits {

namespace {
// Written out rather than std::clamp, which has no meaning for limits the wrong way round.
float within(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

void FreeLookCamera::set_x_axis_value(float degrees) {
    if (std::isfinite(degrees)) x_axis_value_ = degrees;
}

void FreeLookCamera::set_y_axis_value(float degrees) {
    if (std::isfinite(degrees)) y_axis_value = within(degrees, y_axis_min, y_axis_max);
}

bool FreeLookCamera::compute_pose(Vec3& position, Quat& rotation) const {
    GameObject* target = follow.get();
    if (!target) return false;
    const Vec3 look_point = target->transform().position() + Vec3{0, height, 0};
    rotation = Quat::euler(within(y_axis_value, y_axis_min, y_axis_max), x_axis_value_, 0);
    position = look_point - rotation * Vec3{0, 0, distance};
    return true;
}

void FreeLookCamera::late_update() {
    const float dt = engine().time().delta();
    if (!x_axis_name.empty()) {
        const float input = AxisProvider::get_axis(x_axis_name) * (invert_x ? -1.0f : 1.0f);
        if (input != 0) x_axis_value_ = delta_angle(0, x_axis_value_ + input * x_axis_speed * dt);
    }
    if (!y_axis_name.empty()) {
        const float input = AxisProvider::get_axis(y_axis_name) * (invert_y ? -1.0f : 1.0f);
        y_axis_value -= input * y_axis_speed * dt;
    }
    y_axis_value = within(y_axis_value, y_axis_min, y_axis_max);

    Vec3 position;
    Quat rotation;
    if (!compute_pose(position, rotation)) return;
    GameObject* placed = camera.get() ? camera.get() : &game_object();
    placed->transform().set_position_and_rotation(position, rotation);
}

// Defined here so that any code using the type links this file, and its registration with it.
FreeLookCamera::~FreeLookCamera() = default;

}  // namespace platform::kits

using platform::kits::FreeLookCamera;
AXESTORM_REGISTER_TYPE_NAMED(FreeLookCamera, "FreeLookCamera") {
    type.field("follow", &FreeLookCamera::follow)
        .field("camera", &FreeLookCamera::camera)
        .field("distance", &FreeLookCamera::distance)
        .field("height", &FreeLookCamera::height)
        .property("x_axis_value", &FreeLookCamera::x_axis_value, &FreeLookCamera::set_x_axis_value)
        .field("x_axis_name", &FreeLookCamera::x_axis_name)
        .field("x_axis_speed", &FreeLookCamera::x_axis_speed)
        .field("invert_x", &FreeLookCamera::invert_x)
        .field("y_axis_value", &FreeLookCamera::y_axis_value)
        .field("y_axis_min", &FreeLookCamera::y_axis_min)
        .field("y_axis_max", &FreeLookCamera::y_axis_max)
        .field("y_axis_name", &FreeLookCamera::y_axis_name)
        .field("y_axis_speed", &FreeLookCamera::y_axis_speed)
        .field("invert_y", &FreeLookCamera::invert_y)
        .method("SetXAxisValue", &FreeLookCamera::set_x_axis_value);
}
