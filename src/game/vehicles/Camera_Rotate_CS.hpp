// The orbit camera's pivot on a tracked vehicle: while its vehicle is the selected one, the axis
// "Camera_X" turns it about the vertical and "Camera_Y" about its own z axis, a fixed amount per
// frame for each unit of the axis.
#pragma once

#include <cstdint>

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class Camera_Rotate_CS : public platform::Component {
public:
    void start() override;
    void update() override;

    // Sent down the vehicle's hierarchy by the vehicle kit.
    void Get_ID(int id);
    void Get_Current_ID(int id);

    bool is_current() const { return isCurrentID; }

private:
    platform::Transform* thisTransform = nullptr;
    float angY = 0;
    float angZ = 0;
    std::int32_t myID = 0;
    bool isCurrentID = false;
};
