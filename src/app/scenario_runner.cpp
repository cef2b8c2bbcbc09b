// The scenario runner. Sections: reading values · conditions · steps · the run.
#include "app/scenario_runner.hpp"

#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/game_setup.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/keyboard.hpp"
#include "platform/prefs/prefs_store.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runtime/json_file.hpp"
#include "platform/runtime/reflection.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/services/log.hpp"
#include "platform/ui/clickable.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"

namespace app {

namespace {

using json = nlohmann::json;
using platform::Component;
using platform::Engine;
using platform::GameObject;
using platform::Value;

// A step or expectation that cannot be carried out as written.
struct StepError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Value to_value(const json& j) { return platform::json_to_value(j); }

std::string text_of(const json& j, const char* key) {
    if (!j.contains(key) || !j[key].is_string()) throw StepError(fmt::format("needs \"{}\" (text)", key));
    return j[key].get<std::string>();
}

// ---- reading values -------------------------------------------------------------------------------

struct Runner {
    Runner(Engine& e, std::filesystem::path f, std::ostream& o) : engine(e), file(std::move(f)), out(o) {}

    Engine& engine;
    const std::filesystem::path file;
    std::ostream& out;
    double frame_time = 1.0 / 60.0;
    std::mutex log_mutex;  // lines may come from background loads
    std::vector<std::string> log_lines;
    ScenarioResult result;

    GameObject& object_at(const std::string& path) {
        GameObject* o = engine.find_any(path);
        if (!o) throw StepError(fmt::format("no object at '{}'", path));
        return *o;
    }

    Component& component_of(GameObject& o, const std::string& type_name) {
        for (const auto& c : o.components())
            if (c->type() && c->type()->name == type_name) return *c;
        for (const auto& c : o.components())
            if (c->type() && c->type()->base && c->type()->base->name == type_name) return *c;
        throw StepError(fmt::format("'{}' has no component {}", o.path(), type_name));
    }

    Value read_field(const json& spec) {
        GameObject& o = object_at(text_of(spec, "object"));
        Component& c = component_of(o, text_of(spec, "component"));
        std::string name = text_of(spec, "field");
        if (name == "enabled") return c.enabled();
        const platform::FieldInfo* field = c.type()->find_field(name);
        if (!field) throw StepError(fmt::format("{} has no field '{}'", c.type_name(), name));
        return field->get(&c);
    }

    Value read_static(const std::string& qualified) {
        auto dot = qualified.find('.');
        if (dot == std::string::npos) throw StepError("a static is written Type.field: " + qualified);
        const platform::TypeInfo* type = platform::TypeRegistry::instance().find(qualified.substr(0, dot));
        if (!type) throw StepError("unknown type " + qualified.substr(0, dot));
        const platform::FieldInfo* field = type->find_field(qualified.substr(dot + 1));
        if (!field || !field->is_static) throw StepError("no static field " + qualified);
        return field->get(nullptr);
    }

    void write_static(const std::string& type_name, const std::string& field_name, const json& value) {
        const platform::TypeInfo* type = platform::TypeRegistry::instance().find(type_name);
        if (!type) throw StepError("unknown type " + type_name);
        const platform::FieldInfo* field = type->find_field(field_name);
        if (!field || !field->is_static) throw StepError(fmt::format("no static field {}.{}", type_name, field_name));
        try {
            field->set(nullptr, to_value(value));
        } catch (const platform::FieldError& e) {
            throw StepError(fmt::format("{}.{}: {}", type_name, field_name, e.what()));
        }
    }

    // A preference written as a JSON number is an int when whole and a float otherwise;
    // {"float": 1} and {"int": 1} say so explicitly.
    void write_pref(const std::string& key, const json& value) {
        auto& prefs = engine.prefs();
        if (value.is_object() && value.size() == 1) {
            auto [kind, v] = *value.items().begin();
            if (kind == "int" && v.is_number_integer()) return prefs.set_int(key, v.get<int>());
            if (kind == "float" && v.is_number()) return prefs.set_float(key, v.get<float>());
            if (kind == "string" && v.is_string()) return prefs.set_string(key, v.get<std::string>());
        } else if (value.is_number_integer()) {
            return prefs.set_int(key, value.get<int>());
        } else if (value.is_number()) {
            return prefs.set_float(key, value.get<float>());
        } else if (value.is_string()) {
            return prefs.set_string(key, value.get<std::string>());
        }
        throw StepError(fmt::format("preference '{}': write a number, text, or {{\"int\"|\"float\"|\"string\": value}}", key));
    }

    Value read_pref(const std::string& key) {
        auto& prefs = engine.prefs();
        for (const auto& entry : prefs.entries()) {
            if (entry.key != key) continue;
            if (auto* i = std::get_if<int>(&entry.value)) return *i;
            if (auto* f = std::get_if<float>(&entry.value)) return double(*f);
            return std::get<std::string>(entry.value);
        }
        return {};
    }

    // ---- conditions -------------------------------------------------------------------------------

    // Numbers compare within the tolerance, whole or not, also inside arrays and records.
    static bool matches(const Value& actual, const Value& expected, double tolerance) {
        if (actual.is_number() && expected.is_number())
            return std::fabs(actual.as_number() - expected.as_number()) <= tolerance;
        const auto* a = actual.get_if<Value::Array>();
        const auto* e = expected.get_if<Value::Array>();
        if (a && e) {
            if (a->size() != e->size()) return false;
            for (std::size_t i = 0; i < a->size(); ++i)
                if (!matches((*a)[i], (*e)[i], tolerance)) return false;
            return true;
        }
        const auto* ar = actual.get_if<Value::Record>();
        const auto* er = expected.get_if<Value::Record>();
        if (ar && er) {
            if (ar->size() != er->size()) return false;
            for (const auto& [key, value] : *er) {
                auto it = ar->find(key);
                if (it == ar->end() || !matches(it->second, value, tolerance)) return false;
            }
            return true;
        }
        return actual == expected;
    }

    // Compares `actual` with the condition's "equals" / "at_least" / "at_most" / "between".
    static bool compare(const Value& given, const json& c, std::string& wanted) {
        // An empty reference reads as null.
        const platform::Link* link = given.get_if<platform::Link>();
        const Value actual = link && !link->target ? Value{} : given;
        if (c.contains("equals")) {
            Value expected = to_value(c["equals"]);
            double tolerance = c.value("tolerance", 1e-5);
            wanted = "equal to " + expected.to_string();
            return matches(actual, expected, tolerance);
        }
        auto number = [&](const char* key) {
            if (!c[key].is_number()) throw StepError(fmt::format("\"{}\" needs a number", key));
            return c[key].get<double>();
        };
        bool ok = true;
        if (!actual.is_number() && (c.contains("at_least") || c.contains("at_most") || c.contains("between"))) {
            wanted = "a number";
            return false;
        }
        std::vector<std::string> parts;
        if (c.contains("at_least")) {
            parts.push_back(fmt::format("at least {}", number("at_least")));
            ok &= actual.as_number() >= number("at_least");
        }
        if (c.contains("at_most")) {
            parts.push_back(fmt::format("at most {}", number("at_most")));
            ok &= actual.as_number() <= number("at_most");
        }
        if (c.contains("between")) {
            const json& b = c["between"];
            if (!b.is_array() || b.size() != 2 || !b[0].is_number() || !b[1].is_number())
                throw StepError("\"between\" needs [low, high]");
            parts.push_back(fmt::format("between {} and {}", b[0].get<double>(), b[1].get<double>()));
            ok &= actual.as_number() >= b[0].get<double>() && actual.as_number() <= b[1].get<double>();
        }
        if (parts.empty()) throw StepError("a value condition needs \"equals\", \"at_least\", \"at_most\" or \"between\"");
        for (std::size_t i = 0; i < parts.size(); ++i) wanted += (i ? " and " : "") + parts[i];
        return ok;
    }

    std::size_t log_count(const std::string& text) {
        std::lock_guard lock(log_mutex);
        std::size_t n = 0;
        for (const auto& line : log_lines) n += line.find(text) != std::string::npos;
        return n;
    }

    // True when the condition holds; otherwise `why` says what was found.
    bool holds(const json& c, std::string& why) {
        if (!c.is_object()) throw StepError("a condition must be a JSON object");
        std::string wanted;
        auto value_condition = [&](const Value& actual, const std::string& what) {
            if (compare(actual, c, wanted)) return true;
            why = fmt::format("{} should be {}, is {}", what, wanted, actual.to_string());
            return false;
        };
        if (c.contains("all")) {
            for (const auto& part : c["all"])
                if (!holds(part, why)) return false;
            return true;
        }
        if (c.contains("not")) {
            std::string ignored;
            if (!holds(c["not"], ignored)) return true;
            why = "the condition " + c["not"].dump() + " holds";
            return false;
        }
        if (c.contains("active")) {
            GameObject* o = engine.find_any(text_of(c, "active"));
            if (o && o->active_in_hierarchy()) return true;
            why = o ? fmt::format("'{}' is inactive", o->path()) : fmt::format("there is no '{}'", text_of(c, "active"));
            return false;
        }
        if (c.contains("inactive")) {
            GameObject* o = engine.find_any(text_of(c, "inactive"));
            if (o && !o->active_in_hierarchy()) return true;
            why = o ? fmt::format("'{}' is active", o->path()) : fmt::format("there is no '{}'", text_of(c, "inactive"));
            return false;
        }
        if (c.contains("exists")) {
            if (engine.find_any(text_of(c, "exists"))) return true;
            why = fmt::format("there is no '{}'", text_of(c, "exists"));
            return false;
        }
        if (c.contains("missing")) {
            if (!engine.find_any(text_of(c, "missing"))) return true;
            why = fmt::format("'{}' exists", text_of(c, "missing"));
            return false;
        }
        if (c.contains("scene")) {
            std::string expected = text_of(c, "scene");
            if (engine.scenes().current_scene() == expected) return true;
            why = fmt::format("the scene is '{}', not '{}'", engine.scenes().current_scene(), expected);
            return false;
        }
        if (c.contains("field")) return value_condition(read_field(c["field"]), c["field"].dump());
        if (c.contains("static")) return value_condition(read_static(text_of(c, "static")), text_of(c, "static"));
        if (c.contains("pref")) {
            std::string key = text_of(c, "pref");
            Value v = read_pref(key);
            if (v.empty()) {
                why = fmt::format("preference '{}' is absent", key);
                return false;
            }
            return value_condition(v, "preference '" + key + "'");
        }
        if (c.contains("pref_absent")) {
            std::string key = text_of(c, "pref_absent");
            if (!engine.prefs().has_key(key)) return true;
            why = fmt::format("preference '{}' is present ({})", key, read_pref(key).to_string());
            return false;
        }
        if (c.contains("log")) {
            std::string text = text_of(c, "log");
            if (log_count(text) > 0) return true;
            why = fmt::format("no log line contains \"{}\"", text);
            return false;
        }
        if (c.contains("log_count"))
            return value_condition(Value(std::int64_t(log_count(text_of(c, "log_count")))),
                                   fmt::format("the number of log lines with \"{}\"", text_of(c, "log_count")));
        if (c.contains("time_scale")) {
            json cc = c;
            if (!c.contains("equals") && !c.contains("at_least") && !c.contains("at_most")) cc["equals"] = c["time_scale"];
            std::string w;
            Value actual = double(engine.time().time_scale());
            if (compare(actual, cc, w)) return true;
            why = fmt::format("the time scale should be {}, is {}", w, actual.to_string());
            return false;
        }
        if (c.contains("time")) {
            json cc = c["time"];
            std::string w;
            Value actual = engine.time().time();
            if (compare(actual, cc, w)) return true;
            why = fmt::format("game time should be {}, is {}", w, actual.to_string());
            return false;
        }
        if (c.contains("real_time")) {
            json cc = c["real_time"];
            std::string w;
            Value actual = engine.time().real_time();
            if (compare(actual, cc, w)) return true;
            why = fmt::format("real time should be {}, is {}", w, actual.to_string());
            return false;
        }
        throw StepError("unknown condition " + c.dump());
    }

    // ---- steps --------------------------------------------------------------------------------------

    void frame() { engine.frame(frame_time); }

    void run_frames(int count) {
        for (int i = 0; i < count && !engine.services().quit_requested(); ++i) frame();
    }

    void wait_until(const json& step, const std::string& where) {
        double timeout = step.value("timeout", 10.0);
        double start = engine.time().real_time();
        std::string why;
        while (!holds(step["wait_until"], why)) {
            if (engine.time().real_time() - start > timeout + 1e-9) {
                fail(where, fmt::format("timed out after {} s waiting: {}", timeout, why));
                result.aborted = true;
                return;
            }
            frame();
        }
    }

    // {"repeat": N, "steps": [...], "until": condition}: runs the steps N times, stopping early
    // once the condition (checked before each round) holds.
    void repeat(const json& step, const std::string& where) {
        int rounds = step["repeat"].get<int>();
        if (rounds < 0) throw StepError("\"repeat\" needs a count of 0 or more");
        if (!step.contains("steps") || !step["steps"].is_array()) throw StepError("\"repeat\" needs \"steps\"");
        std::string why;
        for (int round = 0; round < rounds && !result.aborted; ++round) {
            if (step.contains("until") && holds(step["until"], why)) return;
            const json& inner = step["steps"];
            for (std::size_t i = 0; i < inner.size() && !result.aborted; ++i)
                run_inner_step(inner[i], fmt::format("{}, round {}, step {}", where, round + 1, i + 1));
        }
    }

    void call(const json& spec) {
        GameObject& o = object_at(text_of(spec, "object"));
        Component& c = component_of(o, text_of(spec, "component"));
        std::string method = text_of(spec, "method");
        const platform::MethodInfo* info = c.type()->find_method(method);
        if (!info) throw StepError(fmt::format("{} has no method {}", c.type_name(), method));
        Value argument;
        if (spec.contains("args")) {
            if (!spec["args"].is_array() || spec["args"].size() > 1) throw StepError("\"args\" takes at most one value");
            if (!spec["args"].empty()) argument = resolve_argument(spec["args"][0]);
        }
        engine.call_method(c, method, argument);
    }

    // {"ref": "path"} names an object; anything else is a plain value.
    Value resolve_argument(const json& j) {
        if (j.is_object() && j.contains("ref")) return platform::Link{&object_at(text_of(j, "ref"))};
        return to_value(j);
    }

    void click(const std::string& path) {
        GameObject& o = object_at(path);
        if (!o.active_in_hierarchy()) throw StepError(fmt::format("'{}' is inactive and cannot be clicked", path));
        for (const auto& c : o.components())
            if (auto* clickable = dynamic_cast<platform::ui::Clickable*>(c.get())) {
                if (!clickable->can_click()) throw StepError(fmt::format("'{}' is not interactable", path));
                clickable->click();
                return;
            }
        throw StepError(fmt::format("'{}' has nothing that can be clicked", path));
    }

    void key(const json& step, const char* action) {
        std::string name = step[action].get<std::string>();
        if (!platform::input::is_known_key(name)) throw StepError(fmt::format("unknown key '{}'", name));
        auto& keyboard = platform::input::Keyboard::of(engine);
        if (std::string(action) == "press") keyboard.press(name);
        else if (std::string(action) == "release") keyboard.release(name);
        else {
            keyboard.press(name);
            frame();
            keyboard.release(name);
        }
    }

    // A screen point: "at": [x, y] in pixels (origin bottom left), or the centre of the UI
    // object "object", moved by "offset": [dx, dy].
    platform::Vec2 screen_point(const json& spec) {
        platform::Vec2 at;
        if (spec.contains("object"))
            at = platform::ui::placement_of(object_at(text_of(spec, "object"))).screen_rect().center();
        else if (spec.contains("at"))
            at = vec2(spec["at"], "at");
        else
            throw StepError("a pointer step needs \"at\" or \"object\"");
        if (spec.contains("offset")) at += vec2(spec["offset"], "offset");
        return at;
    }

    static platform::Vec2 vec2(const json& j, const char* what) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            throw StepError(fmt::format("\"{}\" needs [x, y]", what));
        return {j[0].get<float>(), j[1].get<float>()};
    }

    // A finger (id 0 and up) or the mouse (id -1) going down, moving or coming up, as the
    // window would report it: to the UI and to the input devices alike.
    void pointer(const json& spec) {
        int id = spec.value("id", 0);
        std::string action = text_of(spec, "action");
        platform::Vec2 at = screen_point(spec);
        auto& ui = platform::ui::UiSystem::of(engine);
        auto& input = platform::input::InputSystem::of(engine);
        if (action == "down") {
            ui.pointer_down(id, at);
            if (id < 0) {
                input.mouse_moved(at);
                input.mouse_button(platform::input::MouseButton::left, true);
            } else {
                input.touch_began(id, at);
            }
        } else if (action == "move") {
            ui.pointer_move(id, at);
            if (id < 0) input.mouse_moved(at);
            else input.touch_moved(id, at);
        } else if (action == "up") {
            ui.pointer_up(id, at);
            if (id < 0) input.mouse_button(platform::input::MouseButton::left, false);
            else input.touch_ended(id, at);
        } else {
            throw StepError("pointer \"action\" is down, move or up");
        }
    }

    // A game controller: {"stick": "leftStick", "value": [x, y]}, {"button": "buttonSouth",
    // "down": true} or {"trigger": "rightTrigger", "value": 1}; "id" picks the controller.
    void gamepad(const json& spec) {
        int id = spec.value("id", 0);
        auto& input = platform::input::InputSystem::of(engine);
        if (spec.contains("stick")) input.gamepad_stick(id, text_of(spec, "stick"), vec2(spec["value"], "value"));
        else if (spec.contains("button")) input.gamepad_button(id, text_of(spec, "button"), spec.value("down", true));
        else if (spec.contains("trigger")) input.gamepad_trigger(id, text_of(spec, "trigger"), spec.value("value", 1.0f));
        else throw StepError("a gamepad step needs \"stick\", \"button\" or \"trigger\"");
    }

    void fail(const std::string& where, const std::string& message) {
        std::string line = fmt::format("{}: {}: {}", file.string(), where, message);
        result.failures.push_back(line);
        out << "FAILED " << line << "\n";
    }

    void run_step(const json& step, std::size_t index) {
        std::string where = fmt::format("step {}", index + 1);
        if (step.is_object() && step.contains("label") && step["label"].is_string())
            where += " (" + step["label"].get<std::string>() + ")";
        run_inner_step(step, where);
        ++result.steps_run;
    }

    void run_inner_step(const json& step, std::string where) {
        where += fmt::format(" at frame {}", engine.frame_number());
        try {
            if (!step.is_object()) throw StepError("a step must be a JSON object");
            if (step.contains("wait_frames")) run_frames(step["wait_frames"].get<int>());
            else if (step.contains("wait_seconds"))
                run_frames(int(std::ceil(step["wait_seconds"].get<double>() / frame_time - 1e-9)));
            else if (step.contains("wait_until")) wait_until(step, where);
            else if (step.contains("repeat")) repeat(step, where);
            else if (step.contains("expect")) {
                std::string why;
                if (!holds(step["expect"], why)) fail(where, why);
            } else if (step.contains("press")) key(step, "press");
            else if (step.contains("release")) key(step, "release");
            else if (step.contains("tap")) key(step, "tap");
            else if (step.contains("click")) click(step["click"].get<std::string>());
            else if (step.contains("call")) call(step["call"]);
            else if (step.contains("pointer")) pointer(step["pointer"]);
            else if (step.contains("gamepad")) gamepad(step["gamepad"]);
            else if (step.contains("mouse_move"))
                platform::input::InputSystem::of(engine).mouse_moved_by(vec2(step["mouse_move"], "mouse_move"));
            else if (step.contains("send")) {
                const json& s = step["send"];
                Value argument = s.contains("arg") ? resolve_argument(s["arg"]) : Value{};
                engine.send_message(object_at(text_of(s, "object")), text_of(s, "message"), argument);
            } else if (step.contains("set_active")) {
                const json& s = step["set_active"];
                object_at(text_of(s, "object")).set_active(s.value("active", true));
            } else if (step.contains("set_time_scale")) engine.time().set_time_scale(step["set_time_scale"].get<float>());
            else if (step.contains("set_pref")) {
                for (const auto& [key, value] : step["set_pref"].items()) write_pref(key, value);
            } else if (step.contains("set_static")) {
                const json& s = step["set_static"];
                write_static(text_of(s, "type"), text_of(s, "field"), s["value"]);
            } else if (step.contains("pause")) engine.application_pause(step["pause"].get<bool>());
            else if (step.contains("screenshot")) {
                if (!platform::render::save_screenshot(engine, step["screenshot"].get<std::string>()))
                    throw StepError("the screenshot could not be written");
            }
            else throw StepError("unknown step " + step.dump());
        } catch (const StepError& e) {
            fail(where, e.what());
            result.aborted = true;
        } catch (const json::exception& e) {
            fail(where, std::string("bad step: ") + e.what());
            result.aborted = true;
        }
    }

};

// Setup values that shape the engine itself, read before it is made.
void apply_setup(const json& setup, Options& options, double& frame_time) {
    if (!setup.is_object()) throw StepError("\"setup\" must be a JSON object");
    if (setup.contains("seed")) options.seed = setup["seed"].get<std::uint64_t>();
    if (setup.contains("dev_build")) options.dev_build = setup["dev_build"].get<bool>();
    if (setup.contains("platform")) options.platform = platform::parse_runtime_platform(setup["platform"].get<std::string>());
    if (setup.contains("today")) {
        options.today = setup["today"].get<std::string>();
        if (!platform::is_valid_date(options.today)) throw StepError("today: not a date MM/dd/yyyy: " + options.today);
    }
    if (setup.contains("frame_time")) frame_time = setup["frame_time"].get<double>();
    if (!(frame_time > 0)) throw StepError("frame_time must be positive");
}

json read_json(const std::filesystem::path& file) {
    try {
        return platform::read_json_file(file);
    } catch (const platform::JsonFileError& e) {
        // The caller names the file.
        std::string message = e.what();
        std::string prefix = file.string() + ": ";
        throw StepError(message.starts_with(prefix) ? message.substr(prefix.size()) : message);
    }
}

}  // namespace

ScenarioResult run_scenario(const std::filesystem::path& file, const Options& given, std::ostream& out) {
    ScenarioResult not_started;
    auto refuse = [&](const std::string& message) {
        std::string line = fmt::format("{}: {}", file.string(), message);
        out << "FAILED " << line << "\n";
        not_started.failures.push_back(line);
        not_started.aborted = true;
        return not_started;
    };
    json scenario;
    json setup;
    Options options = given;
    double frame_time = 1.0 / 60.0;
    try {
        scenario = read_json(file);
        if (!scenario.is_object() || !scenario.contains("steps") || !scenario["steps"].is_array())
            throw StepError("a scenario needs a \"steps\" array");
        setup = scenario.value("setup", json::object());
        apply_setup(setup, options, frame_time);
    } catch (const std::exception& e) {
        return refuse(e.what());
    }

    std::unique_ptr<Engine> engine;
    try {
        engine = make_engine(options, true);
    } catch (const std::exception& e) {
        return refuse(std::string("the game cannot start: ") + e.what());
    }
    Runner runner{*engine, file, out};
    runner.frame_time = frame_time;
    int listener = platform::log::add_listener([&](const platform::log::Entry& e) {
        std::lock_guard lock(runner.log_mutex);
        runner.log_lines.push_back(e.text);
    });

    try {
        if (setup.contains("load_step")) {
            float step = setup["load_step"].get<float>();
            if (!(step > 0 && step <= 1)) throw StepError("load_step must lie in (0, 1]");
            engine->scenes().set_fixed_progress_step(step);
        }
        // A scenario starts from an empty store unless it asks to keep what is there.
        if (!setup.value("keep_prefs", false)) engine->prefs().delete_all();
        if (setup.contains("prefs"))
            for (const auto& [key, value] : setup["prefs"].items()) runner.write_pref(key, value);
        if (setup.contains("game_data"))
            for (const auto& [field, value] : setup["game_data"].items()) runner.write_static("GameData", field, value);
        if (setup.contains("statics"))
            for (const auto& [type, fields] : setup["statics"].items())
                for (const auto& [field, value] : fields.items()) runner.write_static(type, field, value);
        std::string scene = setup.value("scene", engine->scenes().build_list().front());
        if (!engine->scenes().load_now(scene)) throw StepError("the scene '" + scene + "' could not be loaded");
    } catch (const std::exception& e) {
        runner.fail("setup", e.what());
        platform::log::remove_listener(listener);
        return runner.result;
    }

    const json& steps = scenario["steps"];
    for (std::size_t i = 0; i < steps.size() && !runner.result.aborted; ++i) runner.run_step(steps[i], i);
    platform::log::remove_listener(listener);
    ScenarioResult result = runner.result;
    out << fmt::format("{}: {} steps, {} failed\n", file.filename().string(), result.steps_run, result.failures.size());
    return result;
}

}  // namespace app
