#include "game/vehicles/GunCamera_Control_CS.hpp"

#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

using namespace platform;

void GunCamera_Control_CS::awake() {
    thisCamera = get_component<render::Camera>();
    thisCamera->set_enabled(false);
    // While it is the enabled camera it counts as the main camera too.
    game_object().set_tag("MainCamera");
}

void GunCamera_Control_CS::start() {
    if (!mainCamera) {
        log::error("'Main Camera is not assigned in Gun_Camera.");
        engine().destroy(*this);  // at the end of the frame: the reticle is still looked for
    }
    // With several images of that name, the last one found is the reticle.
    for (ui::Image* image : engine().find_objects_of_type<ui::Image>())
        if (image->game_object().name() == reticleName) reticleImage = image;
    if (reticleImage) reticleImage->set_enabled(false);
    else log::warning("{} (Image for Reticle) cannot be found in the scene.", reticleName);
}

void GunCamera_Control_CS::GunCam_On() {
    if (mainCamera) mainCamera->set_enabled(false);
    thisCamera->set_enabled(true);
    if (reticleImage) reticleImage->set_enabled(true);
}

void GunCamera_Control_CS::GunCam_Off() {
    thisCamera->set_enabled(false);
    if (mainCamera) mainCamera->set_enabled(true);
    if (reticleImage) reticleImage->set_enabled(false);
}

void GunCamera_Control_CS::Get_ID(int id) { myID = id; }

void GunCamera_Control_CS::Get_Current_ID(int id) {
    if (id == myID) return;
    thisCamera->set_enabled(false);
    if (reticleImage) reticleImage->set_enabled(false);
}

AXESTORM_REGISTER_COMPONENT(GunCamera_Control_CS) {
    type.field("mainCamera", &GunCamera_Control_CS::mainCamera)
        .field("reticleName", &GunCamera_Control_CS::reticleName)
        .method("GunCam_On", &GunCamera_Control_CS::GunCam_On)
        .method("GunCam_Off", &GunCamera_Control_CS::GunCam_Off)
        .method("Get_ID", &GunCamera_Control_CS::Get_ID)
        .method("Get_Current_ID", &GunCamera_Control_CS::Get_Current_ID);
}
