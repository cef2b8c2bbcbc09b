// Which vehicle the player controls. Every vehicle carries a VehicleId; at its start it tells its
// own hierarchy its ID ("Get_ID") and the selected ID ("Get_Current_ID"). The scene's
// VehicleSelector holds the selected ID; its "Switch" (from an on-screen button, or a press of
// `switch_axis`, for example "Jump" or a key axis of the scene's own) moves the
// selection to the next ID in ascending order, wrapping to the lowest, and every vehicle
// announces the new ID down its own hierarchy. Without a selector a vehicle counts as selected.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

namespace platform::kits {

class VehicleId : public Component {
public:
    ~VehicleId() override;
    int id = 0;

    void start() override;
    void announce_current(int current_id);
};

class VehicleSelector : public Component {
public:
    ~VehicleSelector() override;
    int current_id = 0;
    std::string switch_axis;  // empty: switched by calls only

    // The first selector of the engine's scene, or null.
    static VehicleSelector* find(Engine& engine);
    // The next ID after `current` among `ids` in ascending order, wrapping; `current` if none.
    static int next_id(std::vector<int> ids, int current);

    // The object of the selected vehicle, or null when no vehicle has the selected ID.
    GameObject* current_vehicle() const;
    void switch_vehicle();
    void update() override;

private:
    bool axis_held_ = false;
};

}  // namespace platform::kits
