// Reads animation controllers from JSON files under data/animation.
//
// {
//   "parameters": [                                   // names are unique
//     {"name": "Speed", "type": "float", "default": 0},  // type: bool | int | float | trigger
//     {"name": "Jump", "type": "bool"}, {"name": "Punch", "type": "trigger"}
//   ],
//   "clips": {                                        // by name
//     "Walk": {
//       "length": 1.0,                                // seconds; default: the last key or event
//       "loop": true,                                 // default false
//       "curves": [                                   // one per object path and property
//         {"path": "Body/LegL", "property": "rotation", "keys": [[0, [30, 0, 0]], [0.5, [-30, 0, 0]], [1, [30, 0, 0]]]}
//       ],                                            // property: position | rotation (euler degrees)
//                                                     //   | quaternion ([x, y, z, w]) | scale
//                                                     // path "" is the animator's own object
//       "events": [{"time": 0.5, "function": "OnFootstep", "float": 0, "int": 0, "string": ""}]
//     }
//   },
//   "layers": [                                       // layer 0 always has weight 1
//     {"name": "Base", "weight": 1, "default_state": "Idle",   // default: the first state
//      "states": [
//        {"name": "Idle", "clip": "Idle", "speed": 1,
//         "behaviours": ["IdleBehavior", {"type": "PatrolBehavior", "speed": 2}],
//         "transitions": [
//           {"to": "Move", "conditions": [{"parameter": "Speed", "mode": "greater", "value": 0.1}],
//            "exit_time": 0.9,                        // normalised; omitted: no exit time
//            "duration": 0.25,                        // blend seconds, default 0
//            "offset": 0}                             // normalised start time in "Move"
//         ]},
//        {"name": "Move", "blend_tree": {"parameter": "Speed",      // a float parameter
//           "children": [{"clip": "Idle", "threshold": 0}, {"clip": "Walk", "threshold": 2}]}},
//        {"name": "Wait"}                             // no clip: no pose, one pass lasts 1 second
//      ],
//      "any_state_transitions": [{"to": "Death", "conditions": [{"parameter": "Death"}],
//                                 "can_transition_to_self": false}]}
//   ]
// }
//
// Conditions: "mode" is true | false (bool), true (trigger, the default for bools and triggers),
// greater | less | equals | not_equal with "value" (int and float). A transition needs at least
// one condition or an exit time. A transition's triggers are reset when it is taken.
// Any-state transitions are tested before the state's own, each list in order; the first that
// holds is taken, and none is tested while a blend runs. An exit time below 1 on a looping state
// is a point in every pass, reached only as it goes by; otherwise the state may leave at any
// time after it.
#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/animation/animator_controller.hpp"
#include "platform/animation/state_behaviour.hpp"
#include "platform/runtime/json_file.hpp"
#include "platform/runtime/reflection.hpp"
#include "platform/runtime/whole_file.hpp"

namespace platform::animation {
namespace {

using json = nlohmann::json;

Value to_value(const json& j) { return json_to_value(j); }

// Walks one parsed controller document and fills one AnimatorController. Sections are read by name
// in a fixed order, whatever their order in the JSON, because the later ones store indices into
// the earlier ones: blend trees and conditions look up parameters, states look up clips. The first
// problem found throws through fail(), so nothing half-read reaches the caller.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    std::shared_ptr<AnimatorController> read(const json& root) {
        auto controller = std::make_shared<AnimatorController>();
        // The helpers below add to and search the controller through c_, so it must be set before
        // any section is read. The shared pointer here stays the owner, and a throw releases the
        // partly filled controller.
        c_ = controller.get();
        c_->source = source_;
        if (!root.is_object()) fail("(file)", "a controller is a JSON object");
        // Unknown keys are errors rather than ignored, so a misspelt "layer" is reported as such
        // and not as a missing section.
        for (const auto& [key, value] : root.items())
            if (key != "parameters" && key != "clips" && key != "layers")
                fail("(file)", fmt::format("unknown key '{}'", key));
        // Parameters and clips come before layers, since parameter() and clip() can only find what
        // is already stored in the controller. Both sections may be left out as long as no state
        // or transition refers to them.
        if (root.contains("parameters")) read_parameters(array(root["parameters"], "parameters"));
        if (root.contains("clips")) {
            const json& clips = root["clips"];
            if (!clips.is_object()) fail("clips", "expected an object of clips by name");
            for (const auto& [name, clip] : clips.items()) read_clip(name, clip);
        }
        if (!root.contains("layers")) fail("(file)", "a controller needs \"layers\"");
        const json& layers = array(root["layers"], "layers");
        if (layers.empty()) fail("layers", "a controller needs at least one layer");
        for (std::size_t i = 0; i < layers.size(); ++i) read_layer(layers[i], int(i));
        return controller;
    }

private:
    // Builds messages of the form "source: place: message". It never returns, which lets callers
    // use the checked value straight after the test and lets state_index() end without a return
    // statement.
    [[noreturn]] void fail(const std::string& where, const std::string& message) const {
        throw AssetError(fmt::format("{}: {}: {}", source_, where, message));
    }
    // Hands back the reference it was given, so a check can be chained into an expression without
    // copying the JSON. The result stays usable only as long as the document it came from.
    const json& array(const json& j, const std::string& where) const {
        if (!j.is_array()) fail(where, "expected an array");
        return j;
    }
    const json& object(const json& j, const std::string& where) const {
        if (!j.is_object()) fail(where, "expected an object");
        return j;
    }
    // With `required` false a missing key yields the fallback, but a key that is present with
    // another type still fails. Empty text is accepted.
    std::string text(const json& j, const char* key, const std::string& where, bool required = true,
                     std::string fallback = {}) const {
        if (!j.contains(key)) {
            if (required) fail(where, fmt::format("missing \"{}\"", key));
            return fallback;
        }
        if (!j[key].is_string()) fail(where, fmt::format("\"{}\" must be text", key));
        return j[key].get<std::string>();
    }
    // A missing key yields the fallback, while a present key of another type is an error and not a
    // reason to fall back. Range checks, such as for negative values, are left to the callers.
    float number(const json& j, const char* key, float fallback, const std::string& where) const {
        if (!j.contains(key)) return fallback;
        if (!j[key].is_number()) fail(where, fmt::format("\"{}\" must be a number", key));
        double d = j[key].get<double>();
        if (!std::isfinite(d)) fail(where, fmt::format("\"{}\" must be finite", key));
        return float(d);
    }
    // Only the JSON words true and false pass; 0 and 1 are rejected.
    bool flag(const json& j, const char* key, bool fallback, const std::string& where) const {
        if (!j.contains(key)) return fallback;
        if (!j[key].is_boolean()) fail(where, fmt::format("\"{}\" must be true or false", key));
        return j[key].get<bool>();
    }

    // A parameter's position in this list becomes its index, which conditions and blend trees
    // store instead of the name. Entries must therefore keep their order once layers have been
    // read.
    void read_parameters(const json& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string where = fmt::format("parameters[{}]", i);
            const json& p = object(list[i], where);
            Parameter param;
            param.name = text(p, "name", where);
            where = fmt::format("parameter '{}'", param.name);
            param.hash = name_hash(param.name);
            std::string type = text(p, "type", where);
            if (type == "bool") param.type = ParameterType::boolean;
            else if (type == "int") param.type = ParameterType::integer;
            else if (type == "float") param.type = ParameterType::real;
            else if (type == "trigger") param.type = ParameterType::trigger;
            else fail(where, fmt::format("type '{}' is not bool, int, float or trigger", type));
            if (p.contains("default")) {
                const json& d = p["default"];
                // The declared type decides which default field is filled and which JSON type is
                // accepted. The default fields of the other types keep their initial values.
                switch (param.type) {
                    case ParameterType::boolean:
                    case ParameterType::trigger:
                        if (!d.is_boolean()) fail(where, "the default must be true or false");
                        param.default_bool = d.get<bool>();
                        break;
                    case ParameterType::integer:
                        // The test looks at how the number is written: 3 passes, 3.0 does not.
                        if (!d.is_number_integer()) fail(where, "the default must be a whole number");
                        param.default_int = d.get<int>();
                        break;
                    case ParameterType::real: param.default_float = number(p, "default", 0, where); break;
                }
            }
            // The lookup is by hash, here and in parameter(). Two different names with one hash
            // could not be told apart later, so they are refused just like a repeated name.
            if (c_->find_parameter(param.hash) >= 0) fail(where, "declared twice (or its hash collides)");
            c_->parameters.push_back(std::move(param));
        }
    }

    // Gives each distinct pair of path and kind one index, shared by the whole controller. If
    // "Walk" and "Run" both move "Body", both curves get the same channel number. The list only
    // grows while reading, so indices already stored in curves stay valid.
    int channel(const std::string& path, ChannelKind kind) {
        for (std::size_t i = 0; i < c_->channels.size(); ++i)
            if (c_->channels[i].path == path && c_->channels[i].kind == kind) return int(i);
        c_->channels.push_back({path, kind});
        return int(c_->channels.size() - 1);
    }

    // Gathers the curves and events while `last` follows the latest time among them, then settles
    // the length from that. The finished clip is appended at the end, and its position is the
    // index that states and blend children store.
    void read_clip(const std::string& name, const json& j) {
        std::string where = fmt::format("clip '{}'", name);
        object(j, where);
        for (const auto& [key, value] : j.items())
            if (key != "length" && key != "loop" && key != "curves" && key != "events")
                fail(where, fmt::format("unknown key '{}'", key));
        AnimationClip clip;
        clip.name = name;
        clip.loop = flag(j, "loop", false, where);
        float last = 0;
        if (j.contains("curves")) {
            const json& curves = array(j["curves"], where + ": curves");
            for (std::size_t i = 0; i < curves.size(); ++i) {
                clip.curves.push_back(read_curve(curves[i], fmt::format("{}: curves[{}]", where, i)));
                // read_curve() refuses an empty key list and demands ascending times, so back()
                // exists and is the curve's latest key.
                last = std::max(last, clip.curves.back().times.back());
                // Compares the new curve with the earlier ones, stopping before itself. The test
                // is on the channel, so channel_kind() decides which properties count as the same,
                // not the property text.
                for (std::size_t k = 0; k + 1 < clip.curves.size(); ++k)
                    if (clip.curves[k].channel == clip.curves.back().channel)
                        fail(fmt::format("{}: curves[{}]", where, i),
                             "a second curve for the same object and property");
            }
        }
        if (j.contains("events")) {
            const json& events = array(j["events"], where + ": events");
            for (std::size_t i = 0; i < events.size(); ++i) {
                std::string at = fmt::format("{}: events[{}]", where, i);
                const json& e = object(events[i], at);
                ClipEvent event;
                // An event without a time fires at 0, since that is the fallback.
                event.time = number(e, "time", 0, at);
                if (event.time < 0) fail(at, "the time must not be negative");
                event.function = text(e, "function", at);
                event.float_parameter = number(e, "float", 0, at);
                if (e.contains("int")) {
                    if (!e["int"].is_number_integer()) fail(at, "\"int\" must be a whole number");
                    event.int_parameter = e["int"].get<int>();
                }
                event.string_parameter = text(e, "string", at, false);
                last = std::max(last, event.time);
                clip.events.push_back(std::move(event));
            }
            // Events may be written in any order. The stable sort puts them in time order and
            // keeps the file order of events that share a time.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
        }
        // A given length may exceed the last key, leaving a hold at the end, but may not cut
        // anything off. With the last key at 1.0, a length of 1.0 or 1.5 passes and 0.8 fails.
        // Without a length, a last key at 0.8 makes the clip 0.8 seconds long.
        if (j.contains("length")) {
            clip.length = number(j, "length", 1, where);
            if (clip.length <= 0) fail(where, "the length must be above 0");
            if (last > clip.length) fail(where, fmt::format("a key or event at {} lies beyond the length", last));
        } else {
            clip.length = last > 0 ? last : 1;  // a single pose lasts one second
        }
        if (c_->find_clip(name) >= 0) fail(where, "declared twice");
        c_->clips.push_back(std::move(clip));
    }

    // Fills `times` and `values` in step, one entry in each per key, so the same index addresses
    // both. A curve that comes back has at least one key and strictly ascending times.
    Curve read_curve(const json& j, const std::string& where) {
        object(j, where);
        Curve curve;
        std::string path = text(j, "path", where);
        std::string property = text(j, "property", where);
        // The count of numbers expected in each key: three, unless the property is a quaternion.
        std::size_t width = 3;
        if (property == "position") curve.property = CurveProperty::position;
        else if (property == "rotation") curve.property = CurveProperty::euler;
        else if (property == "quaternion") curve.property = CurveProperty::quaternion, width = 4;
        else if (property == "scale") curve.property = CurveProperty::scale;
        else fail(where, fmt::format("property '{}' is not position, rotation, quaternion or scale", property));
        curve.channel = channel(path, channel_kind(curve.property));
        if (!j.contains("keys")) fail(where, "missing \"keys\"");
        const json& keys = array(j["keys"], where + ": keys");
        if (keys.empty()) fail(where, "a curve needs at least one key");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::string at = fmt::format("{}: keys[{}]", where, i);
            const json& key = keys[i];
            // The order of these tests matters: key[0] and key[1] may only be indexed once the key
            // is known to be an array of two, and the width only read once key[1] is known to be
            // an array.
            if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_array() ||
                key[1].size() != width)
                fail(at, fmt::format("a key is [time, [{} numbers]]", width));
            float time = key[0].get<float>();
            // Times must strictly ascend, so keys at 0, 0.5 and 0.5 fail at the third. That keeps
            // the span between neighbouring keys above zero. The first key need not lie at 0.
            if (time < 0 || (!curve.times.empty() && time <= curve.times.back()))
                fail(at, "key times must not be negative and must ascend");
            // The fourth number stays 0 for the three-number properties, so `values` has one
            // layout for all of them.
            float v[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < width; ++k) {
                if (!key[1][k].is_number()) fail(at, "key values must be numbers");
                v[k] = key[1][k].get<float>();
            }
            // Quaternion keys are scaled to length 1, so a file may give them unnormalised: [0, 0,
            // 0, 2] has length 2 and is stored as [0, 0, 0, 1]. A length near zero gives no
            // direction and would divide by almost nothing, hence the check first.
            if (curve.property == CurveProperty::quaternion) {
                float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
                if (len < 1e-6f) fail(at, "a quaternion key must not be zero");
                for (float& x : v) x /= len;
            }
            curve.times.push_back(time);
            curve.values.push_back({v[0], v[1], v[2], v[3]});
        }
        return curve;
    }

    // Turns a name into an index into the controller's parameters, with an unknown name reported
    // at the place that used it. The index is never negative, so callers use it without a further
    // test.
    int parameter(const std::string& name, const std::string& where) const {
        int index = c_->find_parameter(name_hash(name));
        if (index < 0) fail(where, fmt::format("no parameter '{}'", name));
        return index;
    }

    // Like parameter(), but matched by the clip's name. A clip must be in the controller before a
    // state can name it.
    int clip(const std::string& name, const std::string& where) const {
        int index = c_->find_clip(name);
        if (index < 0) fail(where, fmt::format("no clip '{}'", name));
        return index;
    }

    // Works in passes over the same array: first the names and hashes of the states, then their
    // contents, then the default state and the any-state transitions, which both need the names.
    void read_layer(const json& j, int index) {
        std::string where = fmt::format("layers[{}]", index);
        object(j, where);
        Layer layer;
        // An unnamed layer is named by its position: the third becomes "Layer 2". The name also
        // replaces the index in later error messages.
        layer.name = text(j, "name", where, false, index == 0 ? "Base Layer" : fmt::format("Layer {}", index));
        where = fmt::format("layer '{}'", layer.name);
        // Layer 0 does not even read its "weight". For the others a missing weight means 0, and
        // values outside the range are pulled in: 1.5 becomes 1 and -0.2 becomes 0.
        layer.weight = index == 0 ? 1.0f : std::clamp(number(j, "weight", 0, where), 0.0f, 1.0f);
        if (!j.contains("states")) fail(where, "missing \"states\"");
        const json& states = array(j["states"], where + ": states");
        if (states.empty()) fail(where, "a layer needs at least one state");
        // Names first, so transitions can point forward.
        for (std::size_t i = 0; i < states.size(); ++i) {
            std::string at = fmt::format("{}: states[{}]", where, i);
            State state;
            // This is also where each entry is checked to be an object; read_state() relies on it
            // and does not check again.
            state.name = text(object(states[i], at), "name", at);
            state.hash = name_hash(state.name);
            // Compares hashes, not names, so two different names that share a hash are refused
            // too. Uniqueness holds within one layer; another layer may reuse the name.
            for (const State& other : layer.states)
                if (other.hash == state.hash) fail(at, fmt::format("state '{}' declared twice", state.name));
            layer.states.push_back(std::move(state));
        }
        // Each state is filled in place through a reference into layer.states, while the same
        // layer is passed along for lookups. Nothing may add to layer.states from here on, or that
        // reference would dangle.
        for (std::size_t i = 0; i < states.size(); ++i) read_state(states[i], layer, layer.states[i], where);
        if (j.contains("default_state")) {
            std::string name = text(j, "default_state", where);
            layer.default_state = state_index(layer, name, where);
        }
        // The final argument marks these as any-state transitions, which permits
        // "can_transition_to_self". Their destinations are limited to this layer, like those of
        // the states.
        if (j.contains("any_state_transitions")) {
            const json& list = array(j["any_state_transitions"], where + ": any_state_transitions");
            for (std::size_t i = 0; i < list.size(); ++i)
                layer.any_state_transitions.push_back(
                    read_transition(list[i], layer, fmt::format("{}: any_state_transitions[{}]", where, i), true));
        }
        c_->layers.push_back(std::move(layer));
    }

    // Searches one layer only, so a transition cannot lead into another layer. The match is on the
    // exact name, and the first pass of read_layer() must have stored every name before this is
    // called.
    int state_index(const Layer& layer, const std::string& name, const std::string& where) const {
        for (std::size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == name) return int(i);
        fail(where, fmt::format("no state '{}'", name));
    }

    // Completes a state whose name and hash read_layer() has already set. The layer is needed only
    // to resolve the destinations of transitions.
    void read_state(const json& j, const Layer& layer, State& state, const std::string& layer_where) {
        std::string where = fmt::format("{}: state '{}'", layer_where, state.name);
        for (const auto& [key, value] : j.items())
            if (key != "name" && key != "clip" && key != "blend_tree" && key != "speed" && key != "behaviours" &&
                key != "transitions")
                fail(where, fmt::format("unknown key '{}'", key));
        // Having both is an error, having neither is not: such a state keeps its initial clip
        // value and an empty list of children.
        if (j.contains("clip") && j.contains("blend_tree")) fail(where, "a state has a clip or a blend tree, not both");
        if (j.contains("clip")) state.clip = clip(text(j, "clip", where), where);
        if (j.contains("blend_tree")) {
            std::string at = where + ": blend_tree";
            const json& tree = object(j["blend_tree"], at);
            state.blend_parameter = parameter(text(tree, "parameter", at), at);
            // The type must match exactly: an int parameter is refused here and not converted.
            if (c_->parameters[state.blend_parameter].type != ParameterType::real)
                fail(at, "a blend tree reads a float parameter");
            if (!tree.contains("children")) fail(at, "missing \"children\"");
            const json& children = array(tree["children"], at + ": children");
            if (children.empty()) fail(at, "a blend tree needs at least one child");
            for (std::size_t i = 0; i < children.size(); ++i) {
                std::string child_at = fmt::format("{}: children[{}]", at, i);
                const json& child = object(children[i], child_at);
                BlendChild b;
                b.clip = clip(text(child, "clip", child_at), child_at);
                b.threshold = number(child, "threshold", 0, child_at);
                state.blend_children.push_back(b);
            }
            // Sorting by threshold lets the file list children in any order: thresholds 2, 0, 5
            // are stored as 0, 2, 5. Children with equal thresholds are allowed and keep their
            // file order.
            std::stable_sort(state.blend_children.begin(), state.blend_children.end(),
                             [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
        }
        state.speed = number(j, "speed", 1, where);
        // A speed of 0 is accepted; only negative speeds, which would mean playing backwards, are
        // refused.
        if (state.speed < 0) fail(where, "the speed must not be negative");
        if (j.contains("behaviours")) {
            const json& list = array(j["behaviours"], where + ": behaviours");
            for (std::size_t i = 0; i < list.size(); ++i)
                state.behaviours.push_back(read_behaviour(list[i], fmt::format("{}: behaviours[{}]", where, i)));
        }
        if (j.contains("transitions")) {
            const json& list = array(j["transitions"], where + ": transitions");
            for (std::size_t i = 0; i < list.size(); ++i)
                state.transitions.push_back(
                    read_transition(list[i], layer, fmt::format("{}: transitions[{}]", where, i), false));
        }
    }

    // Accepts a plain name or an object with "type" and field values. No behaviour is created
    // here: the name and fields are checked against the registries and kept as a description. The
    // behaviour must therefore be registered before the controller is loaded, or loading fails.
    BehaviourDesc read_behaviour(const json& j, const std::string& where) const {
        BehaviourDesc desc;
        if (j.is_string()) {
            desc.type = j.get<std::string>();
        } else {
            object(j, where);
            desc.type = text(j, "type", where);
            // Every key but "type" is taken as a field of the behaviour, so a field that is itself
            // called "type" cannot be set from a file.
            for (const auto& [key, value] : j.items())
                if (key != "type") desc.fields.emplace(key, to_value(value));
        }
        const StateBehaviourRegistry::Entry* entry = StateBehaviourRegistry::instance().find(desc.type);
        if (!entry) fail(where, fmt::format("no state behaviour named '{}'", desc.type));
        // The registered type may have no reflection data. Then every field is reported as
        // unknown, while a behaviour given without fields still passes.
        const TypeInfo* type = TypeRegistry::instance().find(entry->type);
        for (const auto& [name, value] : desc.fields) {
            const FieldInfo* field = type ? type->find_field(name) : nullptr;
            if (!field) fail(where, fmt::format("{} has no field '{}'", desc.type, name));
            // check() reports a bad value by throwing. It is caught here to add the file, state,
            // behaviour and field, which the thrown message alone need not contain.
            try {
                field->check(value);
            } catch (const std::exception& e) {
                fail(where, fmt::format("{}.{}: {}", desc.type, name, e.what()));
            }
        }
        return desc;
    }

    // Used for both kinds of transition; `any_state` only decides whether "can_transition_to_self"
    // may appear. The destination is stored as an index into the layer's states, so it may point
    // at a state later in the file.
    Transition read_transition(const json& j, const Layer& layer, const std::string& where, bool any_state) const {
        object(j, where);
        for (const auto& [key, value] : j.items())
            if (key != "to" && key != "conditions" && key != "exit_time" && key != "has_exit_time" &&
                key != "duration" && key != "offset" && key != "can_transition_to_self")
                fail(where, fmt::format("unknown key '{}'", key));
        Transition t;
        t.destination = state_index(layer, text(j, "to", where), where);
        if (j.contains("conditions")) {
            const json& list = array(j["conditions"], where + ": conditions");
            for (std::size_t i = 0; i < list.size(); ++i)
                t.conditions.push_back(read_condition(list[i], fmt::format("{}: conditions[{}]", where, i)));
        }
        // Giving "exit_time" switches the exit time on by default, but "has_exit_time" overrides
        // that. "exit_time": 0.9 alone gives on at 0.9; "has_exit_time": true alone gives on at 1;
        // 0.9 together with false keeps the number but leaves it off.
        t.has_exit_time = flag(j, "has_exit_time", j.contains("exit_time"), where);
        t.exit_time = number(j, "exit_time", 1, where);
        if (t.exit_time < 0) fail(where, "the exit time must not be negative");
        t.duration = number(j, "duration", 0, where);
        if (t.duration < 0) fail(where, "the duration must not be negative");
        t.offset = number(j, "offset", 0, where);
        if (t.offset < 0) fail(where, "the offset must not be negative");
        t.can_transition_to_self = flag(j, "can_transition_to_self", false, where);
        // The key itself is refused on a state's own transition, even with the value false.
        if (!any_state && j.contains("can_transition_to_self"))
            fail(where, "can_transition_to_self is for any-state transitions");
        // Tests the switch and not the number, so an exit time turned off by "has_exit_time":
        // false does not count. Without this rule a transition could have nothing to wait for.
        if (t.conditions.empty() && !t.has_exit_time) fail(where, "a transition needs a condition or an exit time");
        return t;
    }

    // Looks up the parameter first, because its type decides whether a mode must be given, which
    // modes fit and whether a value is read.
    Condition read_condition(const json& j, const std::string& where) const {
        object(j, where);
        Condition c;
        c.parameter = parameter(text(j, "parameter", where), where);
        ParameterType type = c_->parameters[c.parameter].type;
        bool numeric = type == ParameterType::integer || type == ParameterType::real;
        // A numeric parameter must name its mode, while a bool or trigger falls back to "true".
        std::string mode = text(j, "mode", where, numeric, "true");
        if (mode == "true") c.mode = ConditionMode::if_true;
        else if (mode == "false") c.mode = ConditionMode::if_false;
        else if (mode == "greater") c.mode = ConditionMode::greater;
        else if (mode == "less") c.mode = ConditionMode::less;
        else if (mode == "equals") c.mode = ConditionMode::equals;
        else if (mode == "not_equal") c.mode = ConditionMode::not_equal;
        else fail(where, fmt::format("mode '{}' is not true, false, greater, less, equals or not_equal", mode));
        bool flag_mode = c.mode == ConditionMode::if_true || c.mode == ConditionMode::if_false;
        // Equality here means a mismatch: a float with "true" gives true == true and fails, a bool
        // with "greater" gives false == false and fails too. The second part refuses "false" for a
        // trigger, which the first part lets through.
        if (numeric == flag_mode || (type == ParameterType::trigger && c.mode != ConditionMode::if_true))
            fail(where, fmt::format("mode '{}' does not fit the {} parameter '{}'", mode,
                                    parameter_type_name(type), c_->parameters[c.parameter].name));
        if (numeric) {
            if (!j.contains("value")) fail(where, "missing \"value\"");
            c.threshold = number(j, "value", 0, where);
            // Tests the value and not its spelling: against an int parameter 2 and 2.0 both pass,
            // 2.5 fails. A parameter's default is stricter and refuses 2.0.
            if (type == ParameterType::integer && std::floor(c.threshold) != c.threshold)
                fail(where, "an int condition compares with a whole number");
        }
        return c;
    }

    // The name put at the front of each error message, also stored in the controller as its
    // source.
    std::string source_;
    // Not owned; points at the controller that read() is filling and is null until read() starts.
    AnimatorController* c_ = nullptr;
};

}  // namespace

// Reads the whole file, limited by json_file_cap, and leaves the rest to parse(). A read failure
// arrives as the same AssetError as a bad document, and the path becomes the source named in
// messages.
std::shared_ptr<AnimatorController> AnimatorController::load(const std::filesystem::path& file) {
    WholeFile text = read_whole_file(file, json_file_cap);
    if (!text.ok()) throw AssetError(text.error);
    return parse(text.bytes, file.string());
}

// Turns text already in memory into a controller; `source` serves only as a label. Each call uses
// a new Reader, so calls share no reading state.
std::shared_ptr<AnimatorController> AnimatorController::parse(const std::string& json_text, const std::string& source) {
    json root;
    try {
        root = parse_json_text(json_text, source);
    } catch (const JsonFileError& e) {
        throw AssetError(e.what());
    }
    // Reader reports what it checks itself as AssetError, which passes through untouched. This
    // catch covers errors thrown by the JSON library during reading, so callers need not know its
    // exception types; such messages name the source but not the place in the document.
    try {
        return Reader(source).read(root);
    } catch (const json::exception& e) {
        throw AssetError(fmt::format("{}: {}", source, e.what()));
    }
}

}  // namespace platform::animation
