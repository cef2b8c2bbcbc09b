// The controls of a drivable-vehicle scene, as named and virtual axes the vehicle kit reads.
// While this component is on it defines, beyond the standard axes:
//   "Vehicle Look X", "Vehicle Look Y"  mouse movement × 0.1 and the pad's right stick
//   "Vehicle Gun Sight"                 the right mouse button, G, and the pad's left trigger
//   "Vehicle Switch"                    Tab, and the pad's Y button (buttonNorth)
// and feeds the virtual axes "Vehicle Drive" and "Vehicle Turn" every frame from "Vertical" and
// "Horizontal" (W A S D, arrows, left stick) or the on-screen drive stick ("SetDrive"), whichever
// is further from 0. Switched off, it takes its axes away again.
#pragma once

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

namespace platform::kits {

class VehicleInputAxes : public Component {
public:
    static constexpr const char* look_x = "Vehicle Look X";
    static constexpr const char* look_y = "Vehicle Look Y";
    static constexpr const char* gun_sight = "Vehicle Gun Sight";
    static constexpr const char* switch_vehicle = "Vehicle Switch";
    static constexpr const char* drive = "Vehicle Drive";
    static constexpr const char* turn = "Vehicle Turn";

    ~VehicleInputAxes() override;

    void set_drive(Vec2 stick) { stick_ = stick; }
    void on_enable() override;
    void update() override;
    void on_disable() override;

private:
    Vec2 stick_;
};

}  // namespace platform::kits
