#include "platform/kits/selected_vehicle_camera.hpp"

#include "platform/audio/audio_listener.hpp"
#include "platform/render/camera.hpp"
#include "platform/runtime/reflect.hpp"

namespace platform::kits {

void SelectedVehicleCamera::get_current_id(int id) {
    selected_ = id == id_;
    if (auto* camera = get_component<render::Camera>()) camera->set_enabled(selected_);
    if (auto* listener = get_component<audio::AudioListener>()) listener->set_enabled(selected_);
}

// Defined here so that any code using the type links this file, and its registration with it.
SelectedVehicleCamera::~SelectedVehicleCamera() = default;

}  // namespace platform::kits

using platform::kits::SelectedVehicleCamera;
AXESTORM_REGISTER_TYPE_NAMED(SelectedVehicleCamera, "SelectedVehicleCamera") {
    type.method("Get_ID", &SelectedVehicleCamera::get_id).method("Get_Current_ID", &SelectedVehicleCamera::get_current_id);
}
