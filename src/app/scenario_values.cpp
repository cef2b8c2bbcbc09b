// Reading and writing the game's state for scenario steps and conditions: objects by path,
// component fields, process-wide fields, preferences, transforms, animators and spawned copies.

#include <fmt/format.h>

#include "app/scenario_run.hpp"
#include "platform/animation/animator.hpp"
#include "platform/prefs/prefs_store.hpp"
#include "platform/runtime/assets.hpp"
#include "platform/runtime/json_file.hpp"
#include "platform/runtime/reflection.hpp"
#include "platform/runtime/scene_builder.hpp"

namespace app::scenario {

using platform::Component;
using platform::GameObject;
using platform::Value;

namespace {

// Adding 0.0 turns -0 into 0, so failure lines read [0, 0, 0].
Value vec3_value(platform::Vec3 v) { return Value::Array{double(v.x) + 0.0, double(v.y) + 0.0, double(v.z) + 0.0}; }

}  // namespace

// Looks the path up anew on each call and throws when nothing is there, so callers get a reference
// and need no null test. The error ends the scenario through run_inner_step.
GameObject& Runner::object_at(const std::string& path) {
    GameObject* o = engine.find_any(path);
    if (!o) throw StepError(fmt::format("no object at '{}'", path));
    return *o;
}

// Two passes make an exact type name win over a base name wherever the components stand in the
// list: asking for a base finds a component of that very type before a derived one listed earlier.
// Only the direct base is compared, and among equals the first is taken.
Component& Runner::component_of(GameObject& o, const std::string& type_name) {
    for (const auto& c : o.components())
        if (c->type() && c->type()->name == type_name) return *c;
    for (const auto& c : o.components())
        if (c->type() && c->type()->base && c->type()->base->name == type_name) return *c;
    // Components without type information are skipped above, so whatever this method returns has a
    // non-null type(). The field and call steps use it without testing.
    throw StepError(fmt::format("'{}' has no component {}", o.path(), type_name));
}

platform::animation::Animator& Runner::animator_of(GameObject& o) {
    if (auto* a = o.get_component<platform::animation::Animator>()) return *a;
    throw StepError(fmt::format("'{}' has no Animator", o.path()));
}

// Gives links a readable form for messages: an empty link reads "null", an object its quoted path,
// and a component its type and owner, as in "Door on 'Level/Gate'". Other link targets and plain
// values use their own text.
std::string Runner::describe(const Value& value) {
    const auto* link = value.get_if<platform::Link>();
    if (!link) return value.to_string();
    if (!link->target) return "null";
    if (auto* o = dynamic_cast<GameObject*>(link->target)) return fmt::format("'{}'", o->path());
    if (auto* c = dynamic_cast<Component*>(link->target)) return fmt::format("{} on '{}'", c->type_name(), c->game_object().path());
    return value.to_string();
}

Value Runner::read_field(const Spec& spec) {
    GameObject& o = object_at(spec.text("object"));
    Component& c = component_of(o, spec.text("component"));
    std::string name = spec.text("field");
    // Handled before reflection, because the state belongs to the component itself and is read
    // through its accessor. A reflected field of the same name would not be reached.
    if (name == "enabled") return c.enabled();
    const platform::FieldInfo* field = c.type()->find_field(name);
    // Static fields are refused here since they belong to no component; read_static and
    // write_static serve them.
    if (!field || field->is_static) throw StepError(fmt::format("{} has no field '{}'", c.type_name(), name));
    return field->get(&c);
}

void Runner::write_field(const Spec& spec) {
    GameObject& o = object_at(spec.text("object"));
    Component& c = component_of(o, spec.text("component"));
    std::string name = spec.text("field");
    // Goes through set_enabled, not a stored field, and takes its value with flag, not through the
    // conversion used for other fields.
    if (name == "enabled") return c.set_enabled(spec.flag("value"));
    const platform::FieldInfo* field = c.type()->find_field(name);
    if (!field || field->is_static) throw StepError(fmt::format("{} has no field '{}'", c.type_name(), name));
    // Resolved before the write, so {"ref": path} can put a link into a field. The object it names
    // must exist when the step runs.
    Value value = resolve_argument(spec.at("value"), spec.name() + " \"value\"");
    try {
        field->set(&c, value);
    } catch (const platform::FieldError& e) {
        // Puts the blame on the "value" key and adds the field's kind, so that the author of the
        // scenario sees which sort of value was wanted.
        spec.fault("value", fmt::format("{}.{} ({}): {}", c.type_name(), name, field->kind, e.what()));
    }
}

Value Runner::read_static(const std::string& qualified) {
    // Splits at the first dot: "GameData.score" gives the type GameData and the field score. Any
    // further dots stay in the field name.
    auto dot = qualified.find('.');
    if (dot == std::string::npos) throw StepError("a static is written Type.field: " + qualified);
    const platform::TypeInfo* type = platform::TypeRegistry::instance().find(qualified.substr(0, dot));
    if (!type) throw StepError("unknown type " + qualified.substr(0, dot));
    const platform::FieldInfo* field = type->find_field(qualified.substr(dot + 1));
    if (!field || !field->is_static) throw StepError("no static field " + qualified);
    // A static field has no owner, hence the null instance. That is valid only because is_static
    // was tested above.
    return field->get(nullptr);
}

// Serves both the set_static step and the setup block, where run_scenario calls it before the
// first scene is loaded. Values are converted directly, not by resolve_argument, so an object with
// "ref" is not looked up as a path here.
void Runner::write_static(const std::string& type_name, const std::string& field_name, const json& value) {
    const platform::TypeInfo* type = platform::TypeRegistry::instance().find(type_name);
    if (!type) throw StepError("unknown type " + type_name);
    const platform::FieldInfo* field = type->find_field(field_name);
    if (!field || !field->is_static) throw StepError(fmt::format("no static field {}.{}", type_name, field_name));
    try {
        field->set(nullptr, platform::json_to_value(value));
    } catch (const platform::FieldError& e) {
        throw StepError(fmt::format("{}.{}: {}", type_name, field_name, e.what()));
    }
}

// A preference written as a JSON number is an int when whole and a float otherwise;
// {"float": 1} and {"int": 1} say so explicitly. Numbers must fit the store's 32-bit int or float.
void Runner::write_pref(const std::string& key, const json& value) {
    auto& prefs = engine.prefs();
    const std::string what = fmt::format("preference '{}'", key);
    // The largest finite float. The range is checked on the double, because narrowing a value
    // beyond it has no defined result.
    constexpr double float_max = 3.4028234663852886e38;
    auto as_int = [&](const json& v) { return int(whole_value(v, what, INT32_MIN, INT32_MAX)); };
    auto as_float = [&](const json& v) { return float(number_value(v, what, -float_max, float_max)); };
    // Plain numbers are sorted by how they are written: 3 is stored as an int, but 3.0 as a float,
    // since the JSON library parses it as floating point. An object with one key of another name,
    // like a boolean, an array or null, falls through to the error at the end.
    if (value.is_object() && value.size() == 1) {
        auto [kind, v] = *value.items().begin();
        if (kind == "int") return prefs.set_int(key, as_int(v));
        if (kind == "float") return prefs.set_float(key, as_float(v));
        if (kind == "string") return prefs.set_string(key, text_value(v, what));
    } else if (value.is_number_integer()) {
        return prefs.set_int(key, as_int(value));
    } else if (value.is_number()) {
        return prefs.set_float(key, as_float(value));
    } else if (value.is_string()) {
        return prefs.set_string(key, value.get<std::string>());
    }
    throw StepError(fmt::format("{}: write a number, text, or {{\"int\"|\"float\"|\"string\": value}}", what));
}

Value Runner::read_pref(const std::string& key) {
    // Scans the entries because the kind stored under the key is not known beforehand. A float is
    // widened to double, so a stored 0.1 reads as about 0.1000000015, which matters for exact
    // comparisons.
    for (const auto& entry : engine.prefs().entries()) {
        if (entry.key != key) continue;
        if (auto* i = std::get_if<int>(&entry.value)) return *i;
        if (auto* f = std::get_if<float>(&entry.value)) return double(*f);
        // Relies on an entry being an int, a float or a string; with the first two ruled out, get
        // cannot throw.
        return std::get<std::string>(entry.value);
    }
    // A missing key yields an empty Value instead of an error.
    return {};
}

Value Runner::resolve_argument(const json& j, const std::string& what) {
    // Any object with a "ref" key counts as a reference, and further keys beside it are an error,
    // not ignored. Only the outermost value is examined: a "ref" inside an array goes to
    // json_to_value like other data.
    if (j.is_object() && j.contains("ref")) {
        if (j.size() != 1) throw StepError(fmt::format("{}: a reference is written {{\"ref\": \"path\"}}", what));
        return platform::Link{&object_at(text_value(j["ref"], what + " \"ref\""))};
    }
    return platform::json_to_value(j);
}

// {"object": "Path", "read": "position"}: world position unless `read` names another value.
Reading Runner::read_transform(const Spec& spec) {
    std::string path = spec.text("object");
    std::string read = spec.optional_text("read").value_or("position");
    const platform::Transform& t = object_at(path).transform();
    Reading r;
    r.what = fmt::format("the {} of '{}'", read, path);
    // Both rotation readings are Euler angles and also set `angles`, because 0 and 360 are the
    // same direction and plain number comparison would not show it. "scale" is the local scale,
    // without that of the parents. An unknown name ends in a fault that lists the valid ones.
    if (read == "position") r.value = vec3_value(t.position());
    else if (read == "local_position") r.value = vec3_value(t.local_position());
    else if (read == "rotation") r.value = vec3_value(t.euler_angles()), r.angles = true;
    else if (read == "local_rotation") r.value = vec3_value(t.local_euler_angles()), r.angles = true;
    else if (read == "scale") r.value = vec3_value(t.local_scale());
    else if (read == "forward") r.value = vec3_value(t.forward());
    else
        spec.fault("read", fmt::format("'{}' is none of position, local_position, rotation, local_rotation, scale, forward", read));
    return r;
}

// {"from": "PathA", "to": "PathB" or [x, y, z]}: the world distance between them.
Reading Runner::read_distance(const Spec& spec) {
    std::string from = spec.text("from");
    platform::Vec3 a = object_at(from).transform().position();
    platform::Vec3 b;
    std::string to;
    // The type of "to" selects its meaning: text is an object path, anything else is read as a
    // point. `to` is kept as text for the description, quoted for a path and in brackets for a
    // point.
    if (spec.at("to").is_string()) {
        to = fmt::format("'{}'", spec.text("to"));
        b = object_at(spec.text("to")).transform().position();
    } else {
        b = spec.vec3("to", max_coordinate);
        to = fmt::format("[{}, {}, {}]", b.x, b.y, b.z);
    }
    return {double(platform::distance(a, b)), fmt::format("the distance from '{}' to {}", from, to)};
}

// {"object": "Path", "parameter": "Speed"} or {"object": "Path", "trigger": "throw"}.
Reading Runner::read_animator(const Spec& spec) {
    std::string path = spec.text("object");
    auto& animator = animator_of(object_at(path));
    // Must come before the next line, which follows the controller pointer.
    if (!animator.has_controller()) throw StepError(fmt::format("the Animator on '{}' has no controller", path));
    const auto& parameters = animator.controller->parameters;
    // Searches the controller's own list so that a misspelt name becomes an error naming the
    // controller. The reference it returns points into that list.
    auto find = [&](const std::string& name) -> const platform::animation::Parameter& {
        for (const auto& p : parameters)
            if (p.name == name) return p;
        throw StepError(fmt::format("the Animator on '{}' has no parameter '{}' (controller '{}')", path, name,
                                    animator.controller->label()));
    };
    using platform::animation::ParameterType;
    if (spec.has("parameter")) {
        std::string name = spec.text("parameter");
        const auto& p = find(name);
        Reading r{{}, fmt::format("parameter '{}' of the Animator on '{}'", name, path)};
        // The declared type picks the getter. A trigger read this way tells whether it is set
        // right now; the "trigger" key below instead gives how many times it fired, which still
        // shows one that has already been consumed.
        switch (p.type) {
            case ParameterType::real: r.value = double(animator.get_float(std::string_view(name))); break;
            case ParameterType::integer: r.value = animator.get_integer(std::string_view(name)); break;
            case ParameterType::boolean:
            case ParameterType::trigger: r.value = animator.get_bool(std::string_view(name)); break;
        }
        return r;
    }
    if (spec.has("trigger")) {
        std::string name = spec.text("trigger");
        if (find(name).type != ParameterType::trigger)
            spec.fault("trigger", fmt::format("'{}' of controller '{}' is no trigger", name, animator.controller->label()));
        return {animator.trigger_fired_count(name), fmt::format("the times trigger '{}' fired on '{}'", name, path)};
    }
    throw StepError(fmt::format("{} needs \"parameter\", \"trigger\" or \"state\"", spec.name()));
}

// {"template": "TankWreck", "position": [x, y, z], "rotation": [x, y, z], "parent": "Path"}.
void Runner::spawn(const Spec& spec) {
    std::string name = spec.text("template");
    // A bare name is looked up among the templates, so "TankWreck" becomes
    // "templates/TankWreck.json", while a name ending in .json is used as the asset path
    // unchanged.
    std::string asset = name.ends_with(".json") ? name : "templates/" + name + ".json";
    std::shared_ptr<const platform::Template> source;
    try {
        source = platform::Assets::load<platform::Template>(asset);
    } catch (const std::exception& e) {
        // The code below depends on fault throwing: if it returned, `source` would still be empty
        // when dereferenced.
        spec.fault("template", e.what());
    }
    GameObject* parent = spec.has("parent") ? &object_at(spec.text("parent")) : nullptr;
    if (!spec.has("position") && !spec.has("rotation")) {
        platform::spawn(engine, *source, parent);
        return;
    }
    // Reached when at least one of the two is given; the other is taken from the template's root.
    // A step with only a position thus keeps the template's rotation.
    platform::Vec3 position = spec.has("position") ? spec.vec3("position", max_coordinate) : source->root.position;
    platform::Quat rotation =
        spec.has("rotation") ? platform::Quat::euler(spec.vec3("rotation", 360.0 * 1000)) : source->root.rotation;
    platform::spawn(engine, *source, position, rotation, parent);
}

}  // namespace app::scenario
