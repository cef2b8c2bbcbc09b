/*
 * Turns two sources of a hold, a direct call and a polled axis, into one pair of on and off
 * messages. Both sources go through set_held, which acts only on a change and remembers the
 * vehicle it messaged, so the release needs no new lookup.
 */
#include "platform/kits/gun_camera_button.hpp"

#include <cmath>

#include "platform/kits/axis_provider.hpp"
#include "platform/kits/vehicle_selection.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace platform::kits {

void GunCameraButton::set_held(bool held) {
    if (held == held_) return;
    // Recorded before the lookup, so a press that finds no vehicle still counts as held: repeated
    // calls log nothing more, and its release finds sighted_ empty and sends nothing.
    held_ = held;
    if (held) {
        VehicleSelector* selector = VehicleSelector::find(engine());
        GameObject* vehicle = selector ? selector->current_vehicle() : nullptr;
        if (!vehicle) {
            log::error("GunCameraButton on '{}': {}", game_object().path(),
                       selector ? "no vehicle has the selected ID" : "the scene has no VehicleSelector");
            return;
        }
        sighted_ = Ref<GameObject>(vehicle);
        engine().broadcast_message(*vehicle, "GunCam_On", {}, false);
    } else if (GameObject* vehicle = sighted_.get()) {
        sighted_.reset();
        engine().broadcast_message(*vehicle, "GunCam_Off", {}, false);
    }
}

void GunCameraButton::update() {
    if (hold_axis.empty()) return;
    const bool down = std::abs(AxisProvider::get_axis(hold_axis)) > 0.5f;
    // Only a change of the axis is passed on; otherwise an idle axis would end an on-screen hold
    // on the next frame.
    if (down == axis_held_) return;
    axis_held_ = down;
    set_held(down);
}

void GunCameraButton::on_disable() {
    axis_held_ = false;
    set_held(false);
}

// Defined here so that any code using the type links this file, and its registration with it.
GunCameraButton::~GunCameraButton() = default;

}  // namespace platform::kits

using platform::kits::GunCameraButton;
AXESTORM_REGISTER_TYPE_NAMED(GunCameraButton, "GunCameraButton") {
    type.field("hold_axis", &GunCameraButton::hold_axis).method("SetHeld", &GunCameraButton::set_held);
}
