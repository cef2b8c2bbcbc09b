/*
 * Keeps one selected ID per scene and tells vehicles about it by messages. A VehicleId pulls the
 * current selection once when it starts; after that the selector pushes every change made through
 * switch_vehicle. Writing current_id directly changes what current_vehicle returns but sends no
 * message.
 */
#include "platform/kits/vehicle_selection.hpp"

#include <algorithm>
#include <cmath>

#include "platform/kits/axis_provider.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace platform::kits {

void VehicleId::start() {
    // The vehicle's own ID goes out before the selected one, so a receiver can compare the two
    // when the second message arrives.
    engine().broadcast_message(game_object(), "Get_ID", Value(id), false);
    VehicleSelector* selector = VehicleSelector::find(engine());
    if (!selector)
        log::error("VehicleId on '{}': the scene has no VehicleSelector; this vehicle counts as selected",
                   game_object().path());
    // Without a selector the vehicle's own ID is sent as the selected one, so the two match.
    announce_current(selector ? selector->current_id : id);
}

void VehicleId::announce_current(int current_id) {
    engine().broadcast_message(game_object(), "Get_Current_ID", Value(current_id), false);
}

VehicleSelector* VehicleSelector::find(Engine& engine) {
    auto found = engine.find_objects_of_type<VehicleSelector>();
    return found.empty() ? nullptr : found.front();
}

// Takes the list by value because it sorts it. With IDs 5, 2, 9, current 5 gives 9 and current 9
// wraps to 2. upper_bound steps over duplicates of current, and current need not be in the list: 3
// gives 5.
int VehicleSelector::next_id(std::vector<int> ids, int current) {
    if (ids.empty()) return current;
    std::sort(ids.begin(), ids.end());
    auto after = std::upper_bound(ids.begin(), ids.end(), current);
    return after != ids.end() ? *after : ids.front();
}

GameObject* VehicleSelector::current_vehicle() const {
    // If vehicles share an ID, the first one found is returned.
    for (VehicleId* vehicle : engine().find_objects_of_type<VehicleId>())
        if (vehicle->id == current_id) return &vehicle->game_object();
    return nullptr;
}

void VehicleSelector::switch_vehicle() {
    const auto vehicles = engine().find_objects_of_type<VehicleId>();
    if (vehicles.empty()) {
        log::warning("VehicleSelector on '{}': there is no vehicle to switch to", game_object().path());
        return;
    }
    std::vector<int> ids;
    for (VehicleId* vehicle : vehicles) ids.push_back(vehicle->id);
    // Stored before the announcements, so a receiver that asks the selector already sees the new
    // selection.
    current_id = next_id(std::move(ids), current_id);
    for (VehicleId* vehicle : vehicles) vehicle->announce_current(current_id);
}

// One switch per press: the axis must be let go before it switches again.
void VehicleSelector::update() {
    if (switch_axis.empty()) return;
    // Either direction of the axis counts as a press once it passes half way.
    const bool down = std::abs(AxisProvider::get_axis(switch_axis)) > 0.5f;
    if (down && !axis_held_) switch_vehicle();
    axis_held_ = down;
}

// Defined here so that any code using the types links this file, and their registration with it.
VehicleId::~VehicleId() = default;
VehicleSelector::~VehicleSelector() = default;

}  // namespace platform::kits

using platform::kits::VehicleId;
using platform::kits::VehicleSelector;
AXESTORM_REGISTER_TYPE_NAMED(VehicleId, "VehicleId") { type.field("id", &VehicleId::id); }
AXESTORM_REGISTER_TYPE_NAMED(VehicleSelector, "VehicleSelector") {
    type.field("current_id", &VehicleSelector::current_id)
        .field("switch_axis", &VehicleSelector::switch_axis)
        .method("Switch", &VehicleSelector::switch_vehicle);
}
