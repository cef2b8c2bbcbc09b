/*
 * Keeps two angles in degrees, seeded from the transform at start, adds input to them and writes
 * the whole rotation back each frame. Get_ID has to arrive before Get_Current_ID, because the
 * comparison that lets update act is made only when the current id comes in.
 */
#include "game/vehicles/Camera_Rotate_CS.hpp"

#include "platform/input/input_system.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

using namespace platform;

void Camera_Rotate_CS::start() {
    thisTransform = &transform();
    Vec3 angles = thisTransform->euler_angles();
    angY = angles.y;
    angZ = angles.z;
}

void Camera_Rotate_CS::update() {
    if (!isCurrentID || !thisTransform) return;
    // The virtual axis when an on-screen control feeds it, else the devices' named axis.
    const auto& input = input::InputSystem::of(engine());
    angY += 2 * input.get_axis("Camera_X");
    angZ -= input.get_axis("Camera_Y");
    // The x angle is written as 0, so a starting tilt about x is lost on the first active frame.
    thisTransform->set_rotation(Quat::euler({0, angY, angZ}));
}

void Camera_Rotate_CS::Get_ID(int id) { myID = id; }

void Camera_Rotate_CS::Get_Current_ID(int id) { isCurrentID = id == myID; }

AXESTORM_REGISTER_COMPONENT(Camera_Rotate_CS) {
    type.method("Get_ID", &Camera_Rotate_CS::Get_ID).method("Get_Current_ID", &Camera_Rotate_CS::Get_Current_ID);
}
