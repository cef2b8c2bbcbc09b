// The turret of a tracked vehicle: the turret turns about the hull's vertical axis towards the
// heading the aim object looks along (the orbit camera's pivot or the camera itself), and the gun
// raises or lowers towards the aim's pitch within its elevation limits, each at its own speed in
// degrees per second. Like the drive, a vehicle with an ID aims only while it is selected.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/object.hpp"

namespace platform::kits {

class TrackedVehicleTurret : public Component {
public:
    ~TrackedVehicleTurret() override;

    Ref<GameObject> turret;  // a child of the hull; turns about its local y axis
    Ref<GameObject> gun;     // optional, a child of the turret; tilts about its local x axis
    Ref<GameObject> aim;
    float turn_speed = 40;
    float elevation_speed = 20;
    float min_elevation = -8;  // degrees below level
    float max_elevation = 20;  // degrees above level

    // Where the aim looks, relative to the hull: heading in [0, 360) and elevation (up positive).
    void aim_angles(float& heading, float& elevation) const;

    void start() override;
    void update() override;
    void get_id(int id);
    void get_current_id(int id);

private:
    bool ready_ = false;
    bool has_id_ = false;
    int id_ = 0;
    int current_id_ = 0;
    float elevation_ = 0;
};

}  // namespace platform::kits
