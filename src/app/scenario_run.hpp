// One scenario in progress: the engine it drives, the values it captured, what it saw in the
// log and the failures so far. Its parts live in scenario_values.cpp (reading and writing the
// game's state), scenario_conditions.cpp and scenario_steps.cpp; scenario_runner.cpp sets it up.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "app/scenario_input.hpp"
#include "app/scenario_log.hpp"
#include "app/scenario_runner.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/value.hpp"

namespace platform::animation {
class Animator;
}

namespace app::scenario {

// What a value condition reads, before it is compared.
struct Reading {
    Reading() = default;
    Reading(platform::Value value, std::string what) : value(std::move(value)), what(std::move(what)) {}

    platform::Value value;
    std::string what;     // "preference 'Total_coins'", for messages
    bool angles = false;  // Euler angles: compared modulo 360
    std::string absent;   // set when there is nothing to read (a missing preference)
};

class Runner {
public:
    Runner(platform::Engine& engine, std::filesystem::path file, std::ostream& out, LogWatch& log)
        : engine(engine), file(std::move(file)), out(out), log(log) {}

    platform::Engine& engine;
    const std::filesystem::path file;
    std::ostream& out;
    LogWatch& log;
    double frame_time = 1.0 / 60.0;
    std::map<std::string, platform::Value, std::less<>> captures;
    ScenarioResult result;

    // ---- the game's state (scenario_values.cpp) ------------------------------------------------
    platform::GameObject& object_at(const std::string& path);
    platform::Component& component_of(platform::GameObject& object, const std::string& type_name);
    platform::animation::Animator& animator_of(platform::GameObject& object);
    platform::Value read_field(const Spec& spec);
    void write_field(const Spec& spec);
    platform::Value read_static(const std::string& qualified);
    void write_static(const std::string& type_name, const std::string& field_name, const json& value);
    void write_pref(const std::string& key, const json& value);
    platform::Value read_pref(const std::string& key);
    // {"ref": "path"} names an object; anything else is a plain value.
    platform::Value resolve_argument(const json& j, const std::string& what);
    Reading read_transform(const Spec& spec);
    Reading read_distance(const Spec& spec);
    Reading read_animator(const Spec& spec);
    void spawn(const Spec& spec);
    // A reference for messages: the object's path, or "Type on path" for a component.
    static std::string describe(const platform::Value& value);

    // ---- conditions (scenario_conditions.cpp) ---------------------------------------------------
    // True when the condition holds; otherwise `why` says what was found.
    bool holds(const json& condition, std::string& why);
    // The value a value condition reads; throws for conditions that read none.
    Reading read_value(const json& condition);

    // ---- steps (scenario_steps.cpp) ---------------------------------------------------------------
    void run_step(const json& step, std::size_t index);
    void run_inner_step(const json& step, std::string where);
    void fail(const std::string& where, const std::string& message);

private:
    std::optional<Reading> try_read_value(const Spec& c);
    bool compare(const Reading& reading, const json& comparisons, std::string& wanted);
    platform::Value expected_value(const json& j, const std::string& what);
    double expected_number(const json& j, const std::string& what);
    bool prefs_keys_hold(const Spec& c, std::string& why);
    bool animator_state_holds(const Spec& c, std::string& why);

    void frame() { engine.frame(frame_time); }
    void run_frames(long long count);
    void wait_until(const Spec& step, const std::string& where);
    void repeat(const Spec& step, const std::string& where);
    void call(const Spec& spec);
    void click(const std::string& path);
    void key(const std::string& name, const char* action);
    platform::Vec2 screen_point(const Spec& spec);
    void pointer(const Spec& spec);
    void gamepad(const Spec& spec);
    void capture(const Spec& step);
    void dispatch(const json& step, const std::string& where);
};

// Every text the file's `log` and `log_count` conditions name, wherever they stand.
std::vector<std::string> log_texts(const json& scenario);

}  // namespace app::scenario
