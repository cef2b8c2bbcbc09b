// The gun-camera button: while held, the selected vehicle looks through its gun sight. Going down
// sends "GunCam_On" down the selected vehicle's hierarchy; letting go sends "GunCam_Off" to the
// same vehicle, even if the selection changed in between. An on-screen hold button calls
// "SetHeld"; `hold_axis` (for example "Fire2": the right mouse button) holds it from keys,
// mouse or pad.
#pragma once

#include <string>

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/object.hpp"

namespace platform::kits {

class GunCameraButton : public Component {
public:
    ~GunCameraButton() override;
    std::string hold_axis;  // empty: on-screen only

    bool held() const { return held_; }
    void set_held(bool held);
    void update() override;
    void on_disable() override;

private:
    bool held_ = false;
    bool axis_held_ = false;
    Ref<GameObject> sighted_;  // the vehicle that got "GunCam_On"
};

}  // namespace platform::kits
