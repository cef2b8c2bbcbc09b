// The gun-sight camera of a tracked vehicle: takes over from the vehicle's main camera and shows
// the reticle while the gun-camera button is held ("GunCam_On" … "GunCam_Off"), and switches off
// when another vehicle is selected.
#pragma once

#include <cstdint>
#include <string>

#include "platform/render/camera.hpp"
#include "platform/runtime/component.hpp"
#include "platform/ui/image.hpp"

class GunCamera_Control_CS : public platform::Component {
public:
    platform::Ref<platform::render::Camera> mainCamera;
    std::string reticleName = "Reticle";

    void awake() override;
    void start() override;

    // Sent by the vehicle kit.
    void GunCam_On();
    void GunCam_Off();
    void Get_ID(int id);
    void Get_Current_ID(int id);

    platform::ui::Image* reticle() const { return reticleImage.get(); }

private:
    platform::Ref<platform::render::Camera> thisCamera;
    platform::Ref<platform::ui::Image> reticleImage;
    std::int32_t myID = 0;
};
