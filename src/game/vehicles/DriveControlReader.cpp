/*
 * Finds numbers on a component by field name through its registered type information, so the
 * wheels need not know the controller's class. The public functions only supply a label and a list
 * of accepted names; read does the search and throws when no name gives a number.
 */
#include "game/vehicles/DriveControlReader.hpp"

#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflection.hpp"
#include "platform/runtime/value.hpp"

namespace drive_control {
namespace {

// The controller's registered fields, in the kit's style of name or the game's own.
float read(const platform::Component& controller, std::string_view what, std::initializer_list<std::string_view> names) {
    // A component without type information skips the search and ends in the same exception as a
    // missing field.
    const platform::TypeInfo* type = controller.type();
    if (type) {
        for (std::string_view name : names) {
            const platform::FieldInfo* field = type->find_field(name);
            if (!field) continue;
            // Field accessors take the component itself.
            platform::Value value = field->get(&controller);
            // A field that exists but holds no number does not end the search: the next name is
            // still tried, and the order of the list decides which wins.
            if (value.is_number()) return float(value.as_number());
        }
    }
    throw std::runtime_error(fmt::format("drive controller {} on {} has no {} field ({})", controller.type_name(),
                                         controller.game_object().name(), what, fmt::join(names, ", ")));
}

}  // namespace

float max_speed(const platform::Component& c) {
    return read(c, "maximum speed", {"max_speed", "maxSpeed"});
}
float wheel_torque(const platform::Component& c) {
    return read(c, "wheel torque", {"wheel_torque", "torque"});
}
float left_rate(const platform::Component& c) {
    return read(c, "left drive rate", {"left_rate", "left_drive_rate", "leftRate"});
}
float right_rate(const platform::Component& c) {
    return read(c, "right drive rate", {"right_rate", "right_drive_rate", "rightRate"});
}

}  // namespace drive_control
