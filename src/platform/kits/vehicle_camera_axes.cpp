/*
 * Mixes two look sources into a pair of virtual axes. on_enable registers the pair, update
 * overwrites both values each frame from the named axes and the stored touch_ vector, and
 * on_disable unregisters them. update does not clear touch_, so the last look handed in counts
 * again every frame until set_look replaces it.
 */
#include "platform/kits/vehicle_camera_axes.hpp"

#include <cmath>

#include "platform/input/virtual_input.hpp"
#include "platform/kits/axis_provider.hpp"
#include "platform/runtime/reflect.hpp"

namespace platform::kits {

namespace {
// Applied to the finished sum, so one NaN or infinite part turns the whole axis to 0 for that
// frame.
float finite_or_zero(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

void VehicleCameraAxes::on_enable() {
    input::VirtualInput::register_axis(engine(), camera_x);
    input::VirtualInput::register_axis(engine(), camera_y);
}

void VehicleCameraAxes::update() {
    // With both scales at their defaults, an axis value of 0.5 and a touch of 20 give 0.5 + 2 =
    // 2.5.
    const float x = AxisProvider::get_axis(x_axis) * axis_scale + touch_.x * touch_scale;
    const float y = AxisProvider::get_axis(y_axis) * axis_scale + touch_.y * touch_scale;
    input::VirtualInput::set_axis(engine(), camera_x, finite_or_zero(x));
    input::VirtualInput::set_axis(engine(), camera_y, finite_or_zero(y));
}

void VehicleCameraAxes::on_disable() {
    // Dropped here so that an old look does not turn the camera when the component is enabled
    // again.
    touch_ = {};
    input::VirtualInput::unregister_axis(engine(), camera_x);
    input::VirtualInput::unregister_axis(engine(), camera_y);
}

// Defined here so that any code using the type links this file, and its registration with it.
VehicleCameraAxes::~VehicleCameraAxes() = default;

}  // namespace platform::kits

using platform::kits::VehicleCameraAxes;
AXESTORM_REGISTER_TYPE_NAMED(VehicleCameraAxes, "VehicleCameraAxes") {
    type.field("x_axis", &VehicleCameraAxes::x_axis)
        .field("y_axis", &VehicleCameraAxes::y_axis)
        .field("axis_scale", &VehicleCameraAxes::axis_scale)
        .field("touch_scale", &VehicleCameraAxes::touch_scale)
        .method("SetLook", &VehicleCameraAxes::set_look);
}
