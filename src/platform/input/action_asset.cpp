/*
 * Turns the text of an input-action document into an InputActionSetDefinition and answers
 * questions about its bindings and schemes. parse_input_actions parses the JSON, then goes down
 * through Reader from maps to actions and bindings, and on to the control schemes, building a
 * location such as "maps[0].bindings[2]" for its messages. Structural faults end the parse with
 * InputError; extras that cannot be applied and unknown action or device names only log a warning.
 * The asset loader at the end takes a file along the same path and reports its failures as
 * AssetError.
 */
#include "platform/services/text.hpp"
#include "platform/runtime/json_file.hpp"
#include "platform/input/action_asset.hpp"

#include <algorithm>
#include <cctype>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/input/processors.hpp"
#include "platform/runtime/whole_file.hpp"
#include "platform/services/log.hpp"

namespace platform::input {

namespace {
using json = nlohmann::json;

// Cuts at each ";" and drops empty pieces. For "a;;b" the pieces are 0-1, 2-2 and 3-4, so the
// result is "a" and "b". The last piece ends at size(), which puts start at size() + 1 and ends
// the loop.
std::vector<std::string> split_groups(std::string_view groups) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= groups.size()) {
        std::size_t end = groups.find(';', start);
        if (end == std::string_view::npos) end = groups.size();
        if (end > start) out.emplace_back(groups.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Reads the document's fields with the location of each fault in the message.
struct Reader {
    // Begins each message, so that a fault can be traced to its document.
    std::string source;

    // Does not return, so callers may use the value they have just tested without an else branch.
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw InputError(fmt::format("{}: {}: {}", source, where, what));
    }
    // Returns a reference into `j`, so the document must outlive its use. An absent optional array
    // yields a static empty one for the same reason. Unlike in text() and flag(), an explicit null
    // is an error here.
    const json& array_of(const json& j, const char* key, const std::string& where, bool required) const {
        static const json empty = json::array();
        if (!j.contains(key)) {
            if (required) fail(where, fmt::format("\"{}\" is missing", key));
            return empty;
        }
        if (!j[key].is_array()) fail(where, fmt::format("\"{}\" must be an array", key));
        return j[key];
    }
    // Null counts as absent, and an absent optional field comes back as "". `required` refuses
    // only absent or null, so a caller that needs a non-empty text has to test for that itself.
    std::string text(const json& j, const char* key, const std::string& where, bool required = false) const {
        if (!j.contains(key) || j[key].is_null()) {
            if (required) fail(where, fmt::format("\"{}\" is missing", key));
            return {};
        }
        if (!j[key].is_string()) fail(where, fmt::format("\"{}\" must be text", key));
        return j[key].get<std::string>();
    }
    // Absent and null both mean false. Other types are refused rather than converted, so 1 or
    // "true" fails.
    bool flag(const json& j, const char* key, const std::string& where) const {
        if (!j.contains(key) || j[key].is_null()) return false;
        if (!j[key].is_boolean()) fail(where, fmt::format("\"{}\" must be true or false", key));
        return j[key].get<bool>();
    }
    void object(const json& j, const std::string& where) const {
        if (!j.is_object()) fail(where, "must be a JSON object");
    }

    // Processors that cannot be applied and interactions (not supported) are reported, not fatal.
    void check_extras(const std::string& processors, const std::string& interactions, const std::string& where) const {
        std::vector<std::string> problems;
        // Called for its messages alone: the result is dropped, and the definition keeps the
        // processors as text.
        parse_processors(processors, &problems);
        for (const auto& p : problems) log::warning("{}: {}: {}; it is ignored", source, where, p);
        if (!interactions.empty())
            log::warning("{}: {}: interactions ('{}') are not supported and are ignored", source, where, interactions);
    }

    InputActionDefinition action(const json& j, const std::string& where) const {
        object(j, where);
        InputActionDefinition a;
        a.name = text(j, "name", where, true);
        if (a.name.empty()) fail(where, "\"name\" is empty");
        a.id = text(j, "id", where);
        std::string type = text(j, "type", where, true);
        // Compared exactly, so "button" is refused, although action names are compared without
        // regard to case.
        if (type == "Value") a.type = InputActionType::value;
        else if (type == "Button") a.type = InputActionType::button;
        else if (type == "PassThrough") a.type = InputActionType::pass_through;
        else fail(where, fmt::format("\"type\" is '{}'; expected Value, Button or PassThrough", type));
        a.expected_control_type = text(j, "expectedControlType", where);
        a.processors = text(j, "processors", where);
        a.interactions = text(j, "interactions", where);
        a.initial_state_check = flag(j, "initialStateCheck", where);
        return a;
    }

    // No text field is required here, so a binding without a path or an action still parses. Only
    // wrong types and contradictory flags fail.
    InputBinding binding(const json& j, const std::string& where) const {
        object(j, where);
        InputBinding b;
        b.name = text(j, "name", where);
        b.id = text(j, "id", where);
        b.path = text(j, "path", where);
        b.interactions = text(j, "interactions", where);
        b.processors = text(j, "processors", where);
        b.groups = text(j, "groups", where);
        b.action = text(j, "action", where);
        b.is_composite = flag(j, "isComposite", where);
        b.is_part_of_composite = flag(j, "isPartOfComposite", where);
        if (b.is_composite && b.is_part_of_composite) fail(where, "a binding cannot be a composite and a part of one");
        return b;
    }

    // Reads the actions before the bindings, because each binding's action is looked up among the
    // names gathered in the first loop.
    InputActionMapDefinition map(const json& j, const std::string& where) const {
        object(j, where);
        InputActionMapDefinition m;
        m.name = text(j, "name", where, true);
        if (m.name.empty()) fail(where, "\"name\" is empty");
        m.id = text(j, "id", where);
        const json& actions = array_of(j, "actions", where, false);
        // Holds lower-case names, so "Jump" and "jump" in one map count as duplicates.
        std::set<std::string> names;
        for (std::size_t i = 0; i < actions.size(); ++i) {
            std::string at = fmt::format("{}.actions[{}]", where, i);
            m.actions.push_back(action(actions[i], at));
            if (!names.insert(lower_case(m.actions.back().name)).second)
                fail(at, fmt::format("a second action named '{}'", m.actions.back().name));
        }
        const json& bindings = array_of(j, "bindings", where, false);
        bool in_composite = false;
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            std::string at = fmt::format("{}.bindings[{}]", where, i);
            InputBinding b = binding(bindings[i], at);
            if (b.is_part_of_composite && !in_composite) fail(at, "a composite part with no composite before it");
            // Parts must follow their composite without a gap. For composite, part, plain, part
            // the flag goes true, true, false, and the last part is refused.
            in_composite = b.is_composite || (in_composite && b.is_part_of_composite);
            // The binding is kept in spite of the warning. An empty action is passed over
            // silently.
            if (!b.action.empty() && !names.count(lower_case(b.action)))
                log::warning("{}: {}: binding to '{}', which is not an action of map '{}'", source, at, b.action, m.name);
            check_extras(b.processors, b.interactions, at);
            m.bindings.push_back(std::move(b));
        }
        for (std::size_t i = 0; i < m.actions.size(); ++i)
            check_extras(m.actions[i].processors, m.actions[i].interactions, fmt::format("{}.actions[{}]", where, i));
        return m;
    }

    InputControlScheme scheme(const json& j, const std::string& where) const {
        object(j, where);
        InputControlScheme s;
        s.name = text(j, "name", where, true);
        s.binding_group = text(j, "bindingGroup", where);
        // A scheme "Gamepad" without a bindingGroup therefore stands for the binding group
        // "Gamepad".
        if (s.binding_group.empty()) s.binding_group = s.name;
        const json& devices = array_of(j, "devices", where, false);
        for (std::size_t i = 0; i < devices.size(); ++i) {
            std::string at = fmt::format("{}.devices[{}]", where, i);
            object(devices[i], at);
            InputDeviceRequirement d;
            d.device_path = text(devices[i], "devicePath", at, true);
            d.is_optional = flag(devices[i], "isOptional", at);
            d.is_or = flag(devices[i], "isOR", at);
            if (!device_kind_from_layout(d.device_path))
                log::warning("{}: {}: unknown device '{}'", source, at, d.device_path);
            // An entry with an unknown device is kept as well; satisfied_by() then counts that
            // device as not present.
            s.devices.push_back(std::move(d));
        }
        return s;
    }
};
}  // namespace

std::string_view action_type_name(InputActionType type) {
    switch (type) {
        case InputActionType::value: return "Value";
        case InputActionType::button: return "Button";
        case InputActionType::pass_through: return "PassThrough";
    }
    return "";
}

// Sets only the groups, so matches() puts no other condition on a binding.
InputBinding InputBinding::mask_by_group(std::string group) {
    InputBinding mask;
    mask.groups = std::move(group);
    return mask;
}

std::vector<std::string> InputBinding::group_list() const { return split_groups(groups); }

// Each non-empty field of the mask can only rule a binding out, so an empty mask matches every
// binding. Interactions, processors and the composite flags are not compared.
bool InputBinding::matches(const InputBinding& binding) const {
    auto same = [](const std::string& a, const std::string& b) { return lower_case(a) == lower_case(b); };
    if (!name.empty() && !same(name, binding.name)) return false;
    if (!id.empty() && !same(id, binding.id)) return false;
    if (!path.empty() && !same(path, binding.path)) return false;
    if (!action.empty() && !same(action, binding.action)) {
        // A mask's action may be written "Map/Action"; a binding names only the action.
        auto slash = action.rfind('/');
        // For a mask "Player/Jump" only "Jump" is compared with the binding's action; the map part
        // is dropped.
        if (slash == std::string::npos || !same(action.substr(slash + 1), binding.action)) return false;
    }
    // A mask "Pad;Touch" accepts a binding in "Keyboard;touch" through the shared "touch". A
    // binding without groups fails every mask that names one.
    if (auto wanted = group_list(); !wanted.empty()) {
        auto have = binding.group_list();
        bool shared = false;
        for (const auto& w : wanted)
            for (const auto& h : have) shared = shared || same(w, h);
        if (!shared) return false;
    }
    return true;
}

// An unknown layout gives an empty optional, which equals no kind, so such entries are passed
// over.
bool InputControlScheme::lists(DeviceKind kind) const {
    for (const auto& d : devices)
        if (device_kind_from_layout(d.device_path) == kind) return true;
    return false;
}

InputActionSetDefinition parse_input_actions(std::string_view json_text, std::string_view source) {
    Reader reader{std::string(source)};
    json doc;
    // Syntax faults are rethrown as InputError, so callers see them as the same type as faults in
    // the structure.
    try {
        doc = parse_json_text(std::string(json_text), std::string(source));
    } catch (const JsonFileError& e) {
        throw InputError(e.what());
    }
    reader.object(doc, "document");
    InputActionSetDefinition set;
    set.name = reader.text(doc, "name", "document");
    // "maps" must be there but may be an empty array. The reference points into `doc`, while the
    // definitions hold copies of the text and outlive it.
    const json& maps = reader.array_of(doc, "maps", "document", true);
    std::set<std::string> map_names;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        std::string at = fmt::format("maps[{}]", i);
        set.maps.push_back(reader.map(maps[i], at));
        // The map is already in the set when its name is tested, which lets the message quote it.
        // The throw discards the whole set.
        if (!map_names.insert(lower_case(set.maps.back().name)).second)
            reader.fail(at, fmt::format("a second map named '{}'", set.maps.back().name));
    }
    const json& schemes = reader.array_of(doc, "controlSchemes", "document", false);
    for (std::size_t i = 0; i < schemes.size(); ++i)
        set.control_schemes.push_back(reader.scheme(schemes[i], fmt::format("controlSchemes[{}]", i)));
    return set;
}

// Parsing comes before construction, so a faulty document never yields an asset.
std::shared_ptr<InputActionAsset> InputActionAsset::from_json(std::string_view json_text, std::string_view source) {
    return std::make_shared<InputActionAsset>(parse_input_actions(json_text, source));
}

namespace {
const AssetLoaderRegistration<InputActionAsset> loader([](const std::filesystem::path& file) {
    WholeFile text = read_whole_file(file, json_file_cap);
    if (!text.ok()) throw AssetError(text.error);
    try {
        // The file's path serves as the source and so begins the message that the AssetError below
        // carries on.
        return InputActionAsset::from_json(text.bytes, file.string());
    } catch (const InputError& e) {
        throw AssetError(e.what());
    }
});
}  // namespace

}  // namespace platform::input
