// Input-action assets: the JSON documents that describe action maps, their actions, the bindings
// of actions to control paths, and control schemes. This file holds the parsed, immutable
// description; input_actions.hpp builds live action sets from it.
//
// Document shape:
//   {"name": …, "maps": [{"name", "id", "actions": [{"name", "type": "Value"|"Button"|"PassThrough",
//    "id", "expectedControlType", "processors", "interactions", "initialStateCheck"}],
//    "bindings": [{"name", "id", "path", "interactions", "processors", "groups", "action",
//    "isComposite", "isPartOfComposite"}]}],
//    "controlSchemes": [{"name", "bindingGroup", "devices": [{"devicePath", "isOptional", "isOR"}]}]}
// Binding groups are separated by ";" (empty entries are ignored when matching). A composite
// binding's "path" names its kind ("Dpad", "2DVector", "1DAxis"); the parts follow it, each
// named after its role ("up", "down", "left", "right"; "negative", "positive").
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/devices.hpp"
#include "platform/runtime/assets.hpp"

namespace platform::input {

// A malformed document, a missing action or map, or another misuse of the input system. The
// message names what was looked for and where.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class InputActionType { value, button, pass_through };
std::string_view action_type_name(InputActionType type);  // "Value", "Button", "PassThrough"

// One binding as written in the document. Also used as a binding mask: a mask matches a binding
// when every non-empty field of the mask matches (see matches()).
struct InputBinding {
    std::string name, id, path, interactions, processors, groups, action;
    bool is_composite = false;
    bool is_part_of_composite = false;

    // A mask that selects the bindings of one binding group (or several, ";"-separated).
    static InputBinding mask_by_group(std::string group);
    // Whether `binding` passes this mask: names, ids, paths and actions compare without regard
    // to case; groups match when the two lists share a group.
    bool matches(const InputBinding& binding) const;
    // The non-empty groups of this binding.
    std::vector<std::string> group_list() const;

    bool operator==(const InputBinding&) const = default;
};

struct InputActionDefinition {
    std::string name, id;
    InputActionType type = InputActionType::value;
    std::string expected_control_type, processors, interactions;
    bool initial_state_check = false;
    bool operator==(const InputActionDefinition&) const = default;
};

struct InputActionMapDefinition {
    std::string name, id;
    std::vector<InputActionDefinition> actions;
    std::vector<InputBinding> bindings;
    bool operator==(const InputActionMapDefinition&) const = default;
};

struct InputDeviceRequirement {
    std::string device_path;  // "<Keyboard>"
    bool is_optional = false;
    bool is_or = false;  // satisfied together with the previous requirement as alternatives
    bool operator==(const InputDeviceRequirement&) const = default;
};

struct InputControlScheme {
    std::string name, binding_group;
    std::vector<InputDeviceRequirement> devices;

    // Whether a device of this kind is listed (required or optional).
    bool lists(DeviceKind kind) const;
    // Whether the devices that `present` reports satisfy the required entries.
    template <class Present> bool satisfied_by(Present present) const;
    bool operator==(const InputControlScheme&) const = default;
};

struct InputActionSetDefinition {
    std::string name;
    std::vector<InputActionMapDefinition> maps;
    std::vector<InputControlScheme> control_schemes;
    bool operator==(const InputActionSetDefinition&) const = default;
};

// Parses a document; throws InputError naming `source` and the faulty element.
InputActionSetDefinition parse_input_actions(std::string_view json_text, std::string_view source = "input actions");

// An action document loaded from data/ (for example "input/CaldrexInputAction.inputactions").
// Components that use it build their own live InputActionSet from it.
class InputActionAsset : public Asset {
public:
    explicit InputActionAsset(InputActionSetDefinition definition) : definition_(std::move(definition)) {}
    static std::shared_ptr<InputActionAsset> from_json(std::string_view json_text, std::string_view source = "input actions");
    const InputActionSetDefinition& definition() const { return definition_; }
    const std::string& name() const { return definition_.name; }

private:
    InputActionSetDefinition definition_;
};

template <class Present> bool InputControlScheme::satisfied_by(Present present) const {
    bool ok = true;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const auto& entry = devices[i];
        if (entry.is_optional) continue;
        auto kind = device_kind_from_layout(entry.device_path);
        bool here = kind && present(*kind);
        // An "or" entry is an alternative to the one before it.
        if (entry.is_or && i > 0) {
            auto prev = device_kind_from_layout(devices[i - 1].device_path);
            if (!here && !(prev && present(*prev))) ok = false;
        } else if (!here && !(i + 1 < devices.size() && devices[i + 1].is_or)) {
            ok = false;
        }
    }
    return ok;
}

}  // namespace platform::input
