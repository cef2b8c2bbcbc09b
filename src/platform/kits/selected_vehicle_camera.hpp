// A vehicle's own view: the camera (and audio listener) on this object are on only while its
// vehicle is the selected one, so with several vehicles in a scene the player sees and hears from
// the one they drive. It hears the vehicle messages like the vehicle's other parts: "Get_ID" with
// its vehicle's ID and "Get_Current_ID" with the selected one.
#pragma once

#include "platform/runtime/component.hpp"

namespace platform::kits {

class SelectedVehicleCamera : public Component {
public:
    ~SelectedVehicleCamera() override;

    bool selected() const { return selected_; }
    void get_id(int id) { id_ = id; }
    void get_current_id(int id);

private:
    int id_ = 0;
    bool selected_ = true;
};

}  // namespace platform::kits
