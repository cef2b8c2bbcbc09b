#include "game/vehicles/DriveControlReader.hpp"

#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/kits/tracked_vehicle_drive.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflection.hpp"
#include "platform/runtime/value.hpp"

namespace drive_control {
namespace {

// Any other controller: its registered fields, in the kit's style of name or the game's own.
float read(const platform::Component& controller, std::string_view what, std::initializer_list<std::string_view> names) {
    const platform::TypeInfo* type = controller.type();
    if (type) {
        for (std::string_view name : names) {
            const platform::FieldInfo* field = type->find_field(name);
            if (!field) continue;
            // Field accessors take the component itself.
            platform::Value value = field->get(&controller);
            if (value.is_number()) return float(value.as_number());
        }
    }
    throw std::runtime_error(fmt::format("drive controller {} on {} has no {} field ({})", controller.type_name(),
                                         controller.game_object().name(), what, fmt::join(names, ", ")));
}

using platform::kits::TrackedVehicleDrive;

const TrackedVehicleDrive* kit_drive(const platform::Component& c) { return dynamic_cast<const TrackedVehicleDrive*>(&c); }

}  // namespace

float max_speed(const platform::Component& c) {
    if (auto* drive = kit_drive(c)) return drive->get_max_speed();
    return read(c, "maximum speed", {"max_speed", "maxSpeed"});
}
float wheel_torque(const platform::Component& c) {
    if (auto* drive = kit_drive(c)) return drive->get_wheel_torque();
    return read(c, "wheel torque", {"wheel_torque", "torque"});
}
float left_rate(const platform::Component& c) {
    if (auto* drive = kit_drive(c)) return drive->left_rate();
    return read(c, "left drive rate", {"left_rate", "left_drive_rate", "leftRate"});
}
float right_rate(const platform::Component& c) {
    if (auto* drive = kit_drive(c)) return drive->right_rate();
    return read(c, "right drive rate", {"right_rate", "right_drive_rate", "rightRate"});
}

}  // namespace drive_control
