// Scenario conditions: what `expect`, `wait_until` and `repeat.until` test, and the comparisons
// of value conditions (`equals` with `tolerance`, `at_least`, `at_most`, `between`).
#include <cmath>

#include <fmt/format.h>

#include "app/scenario_run.hpp"
#include "platform/animation/animator.hpp"
#include "platform/prefs/prefs_store.hpp"
#include "platform/runtime/json_file.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/ui/ui_system.hpp"

namespace app::scenario {

using platform::GameObject;
using platform::Value;

namespace {

// Float rounding alone can exceed this at larger magnitudes: 1000.1 held as a 32-bit float is
// about 1000.099976, off by 2.4e-5, so such a condition needs its own `tolerance`.
constexpr double default_tolerance = 1e-5;
constexpr double max_tolerance = 1e9;

// The shorter way round the circle, from 0 to 180. For 350 and 10 the remainder is 340 and the
// result min(340, 20) = 20; -90 and 270 differ by 360, which leaves 0.
double angle_difference(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// Numbers compare within the tolerance, whole or not, also inside arrays and records.
bool matches(const Value& actual, const Value& expected, double tolerance, bool angles) {
    // Numbers come first so that a whole 3 matches a floating 3.0 whatever kind each side holds.
    // `angles` is passed down unchanged, so the numbers inside an array of Euler angles wrap as
    // well.
    if (actual.is_number() && expected.is_number()) {
        double a = actual.as_number();
        double e = expected.as_number();
        return (angles ? angle_difference(a, e) : std::fabs(a - e)) <= tolerance;
    }
    const auto* a = actual.get_if<Value::Array>();
    const auto* e = expected.get_if<Value::Array>();
    if (a && e) {
        if (a->size() != e->size()) return false;
        for (std::size_t i = 0; i < a->size(); ++i)
            if (!matches((*a)[i], (*e)[i], tolerance, angles)) return false;
        return true;
    }
    const auto* ar = actual.get_if<Value::Record>();
    const auto* er = expected.get_if<Value::Record>();
    if (ar && er) {
        // Equal sizes, together with each expected key being found below, mean that neither side
        // has a key the other lacks, so one pass over the expected record is enough.
        if (ar->size() != er->size()) return false;
        for (const auto& [key, value] : *er) {
            auto it = ar->find(key);
            if (it == ar->end() || !matches(it->second, value, tolerance, angles)) return false;
        }
        return true;
    }
    // Texts, booleans, nulls and references end here, as do mixed kinds such as a number against a
    // text; the tolerance plays no part in them.
    return actual == expected;
}

// Needs "captured" to be the sole key, so a record that has other keys beside it is still compared
// as a plain record.
bool is_captured(const json& j) { return j.is_object() && j.size() == 1 && j.contains("captured"); }

// Gives the same words that `prefs_keys` accepts in a scenario file, since prefs_keys_hold
// compares the two as strings. A new PrefType needs a word both here and in the check there.
const char* pref_type_name(platform::PrefType type) {
    switch (type) {
        case platform::PrefType::integer: return "int";
        case platform::PrefType::floating: return "float";
        case platform::PrefType::text: return "string";
    }
    return "?";
}

// Walks the whole document without knowing which objects are conditions, so texts nested in `all`,
// `not` or `repeat` are found too. A value that isn't a string is passed over here; text_value
// reports it when the condition is tested.
void collect_log_texts(const json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        for (const char* key : {"log", "log_count"})
            if (auto it = j.find(key); it != j.end() && it->is_string()) out.push_back(it->get<std::string>());
        for (const auto& [key, value] : j.items()) collect_log_texts(value, out);
    } else if (j.is_array()) {
        for (const auto& e : j) collect_log_texts(e, out);
    }
}

}  // namespace

// Has to run before the scenario does: LogWatch counts just the texts it was constructed with, and
// a `log` condition on another text throws. A text named twice appears twice here, but LogWatch
// gives it one counter.
std::vector<std::string> log_texts(const json& scenario) {
    std::vector<std::string> out;
    collect_log_texts(scenario, out);
    return out;
}

// {"captured": "name"} stands for a value kept by an earlier `capture` step.
Value Runner::expected_value(const json& j, const std::string& what) {
    if (!is_captured(j)) return platform::json_to_value(j);
    std::string name = text_value(j["captured"], what + " \"captured\"");
    auto it = captures.find(name);
    // Looks up with find because operator[] would add an empty value under an unknown name and let
    // the comparison go on with it.
    if (it == captures.end()) throw StepError(fmt::format("{}: nothing was captured as '{}'", what, name));
    return it->second;
}

// The infinite limits switch off the range check for a literal, though number_value still insists
// on a finite number. A captured value needs only to be numeric.
double Runner::expected_number(const json& j, const std::string& what) {
    if (is_captured(j)) {
        Value v = expected_value(j, what);
        if (!v.is_number()) throw StepError(fmt::format("{}: the captured value {} is no number", what, v.to_string()));
        return v.as_number();
    }
    return number_value(j, what, -HUGE_VAL, HUGE_VAL);
}

// Compares the reading with every comparison the condition gives; `wanted` says what was asked for.
bool Runner::compare(const Reading& reading, const json& c, std::string& wanted) {
    // An empty reference reads as null.
    const auto* link = reading.value.get_if<platform::Link>();
    // `link` itself stays non-null for an empty reference, so the "ref" branch below still treats
    // the reading as a reference and gives false instead of throwing.
    const Value actual = link && !link->target ? Value{} : reading.value;
    bool ordered = c.contains("at_least") || c.contains("at_most") || c.contains("between");
    if (!c.contains("equals") && !ordered)
        throw StepError("a value condition needs \"equals\", \"at_least\", \"at_most\" or \"between\"");
    // Each comparison adds its wording whether or not it holds, so a failure message states the
    // full demand. `equals` and the ordered comparisons may stand together, and then every one of
    // them must hold.
    std::vector<std::string> parts;
    bool ok = true;
    if (c.contains("equals")) {
        const json& e = c["equals"];
        if (e.is_object() && e.contains("ref")) {
            std::string path = text_value(e["ref"], "\"equals\" \"ref\"");
            // Asking for a reference where the reading is another kind is a mistake in the
            // scenario file, so it throws instead of counting as a condition that doesn't hold.
            if (!link)
                throw StepError(fmt::format("\"equals\": {{\"ref\"}} compares a reference, and {} is {}", reading.what,
                                            reading.value.kind_name()));
            GameObject& o = object_at(path);
            parts.push_back(fmt::format("a reference to '{}'", path));
            auto* component = dynamic_cast<platform::Component*>(link->target);
            // A reference to a component also matches the object that carries it: a link to the
            // Animator on 'Player' equals {"ref": "Player"}. The cast gives null for an empty link
            // or a GameObject, which leaves the direct comparison to decide.
            ok = link->target && (link->target == &o || (component && &component->game_object() == &o));
        } else {
            Value expected = expected_value(e, "\"equals\"");
            // The default is wrapped as JSON so that both sources pass through the same range
            // check. The tolerance is used by this kind of `equals` alone; the bounds below are
            // exact.
            double tolerance = number_value(c.contains("tolerance") ? c["tolerance"] : json(default_tolerance),
                                            "\"tolerance\"", 0, max_tolerance);
            parts.push_back("equal to " + describe(expected));
            ok = matches(actual, expected, tolerance, reading.angles);
        }
    }
    if (ordered) {
        // The 0 doesn't decide the result, since a reading that is no number returns false further
        // down. It lets the bounds be read first, so a malformed bound throws even then.
        double v = actual.is_number() ? actual.as_number() : 0;
        if (c.contains("at_least")) {
            double low = expected_number(c["at_least"], "\"at_least\"");
            parts.push_back(fmt::format("at least {}", low));
            ok = ok && v >= low;
        }
        if (c.contains("at_most")) {
            double high = expected_number(c["at_most"], "\"at_most\"");
            parts.push_back(fmt::format("at most {}", high));
            ok = ok && v <= high;
        }
        if (c.contains("between")) {
            const json& b = c["between"];
            if (!b.is_array() || b.size() != 2) throw StepError("\"between\" needs [low, high]");
            double low = expected_number(b[0], "\"between\" low");
            double high = expected_number(b[1], "\"between\" high");
            // Equal ends are allowed and both ends count as inside, so [3, 3] accepts exactly 3. A
            // reversed pair could not hold for any reading and is refused.
            if (low > high) throw StepError(fmt::format("\"between\" needs low <= high, not [{}, {}]", low, high));
            parts.push_back(fmt::format("between {} and {}", low, high));
            ok = ok && v >= low && v <= high;
        }
        if (!actual.is_number()) {
            wanted = "a number";
            return false;
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) wanted += (i ? " and " : "") + parts[i];
    return ok;
}

// The value conditions; none for conditions that only hold or not.
std::optional<Reading> Runner::try_read_value(const Spec& c) {
    // The first key found in this order picks the reading. The comparison keys beside it are left
    // to `compare`, which is why read_value can use the same conditions without one.
    if (c.has("field")) {
        Spec f = c.record("field");
        return Reading{read_field(f), f.raw().dump()};
    }
    if (c.has("static")) {
        std::string name = c.text("static");
        return Reading{read_static(name), name};
    }
    if (c.has("pref")) {
        std::string key = c.text("pref");
        Reading r{read_pref(key), fmt::format("preference '{}'", key)};
        // An absent preference is marked instead of thrown because the callers differ: `holds`
        // reports a condition that fails, while read_value throws.
        if (r.value.empty()) r.absent = fmt::format("preference '{}' is absent", key);
        return r;
    }
    if (c.has("log_count")) {
        std::string text = c.text("log_count");
        auto n = log.count(text);
        // A missing counter means the text was not collected by log_texts; returning 0 would make
        // `at_most` pass without the log having been searched.
        if (!n) throw StepError(fmt::format("\"log_count\" \"{}\" was not read from the file up front", text));
        return Reading{Value(std::int64_t(*n)), fmt::format("the number of log lines with \"{}\"", text)};
    }
    if (c.has("time_scale")) return Reading{double(engine.time().time_scale()), "the time scale"};
    if (c.has("time")) return Reading{engine.time().time(), "game time"};
    if (c.has("real_time")) return Reading{engine.time().real_time(), "real time"};
    if (c.has("transform")) return read_transform(c.record("transform"));
    if (c.has("distance")) return read_distance(c.record("distance"));
    // With "state" the condition is a yes-or-no test that belongs to animator_state_holds. Here it
    // yields no reading, so capturing it is refused.
    if (c.has("animator") && !c.raw()["animator"].contains("state")) return read_animator(c.record("animator"));
    return std::nullopt;
}

Reading Runner::read_value(const json& condition) {
    Spec c(condition, "capture \"of\"");
    auto reading = try_read_value(c);
    if (!reading) throw StepError("capture \"of\" needs a value condition, not " + condition.dump());
    // A capture has to keep a value, so an absent preference stops the step here.
    if (!reading->absent.empty()) throw StepError(reading->absent);
    return *reading;
}

// {"prefs_keys": {"Total_coins": "int", …}, "only": false}
bool Runner::prefs_keys_hold(const Spec& c, std::string& why) {
    Spec keys = c.record("prefs_keys");
    // "only" stands beside "prefs_keys", not inside it, and defaults to true. With {"a": "int"}
    // listed and a text "b" also in the store, the condition fails on 'b'; with "only": false it
    // holds.
    bool only = c.flag("only", true);
    std::map<std::string, std::string> wanted;
    for (const auto& [key, type] : keys.raw().items()) {
        std::string t = text_value(type, fmt::format("prefs_keys \"{}\"", key));
        // Checked before the store is looked at, so a misspelled type is a fault of the file and
        // not a mismatch that waiting might cure.
        if (t != "int" && t != "float" && t != "string")
            keys.fault(key.c_str(), fmt::format("'{}' is none of int, float, string", t));
        wanted.emplace(key, t);
    }
    std::vector<std::string> faults;
    std::map<std::string, std::string> held;
    for (const auto& entry : engine.prefs().entries()) held.emplace(entry.key, pref_type_name(entry.type));
    for (const auto& [key, type] : wanted) {
        auto it = held.find(key);
        if (it == held.end()) faults.push_back(fmt::format("'{}' is absent", key));
        else if (it->second != type) faults.push_back(fmt::format("'{}' is {}, not {}", key, it->second, type));
    }
    if (only)
        for (const auto& [key, type] : held)
            if (!wanted.contains(key)) faults.push_back(fmt::format("'{}' ({}) should not be there", key, type));
    if (faults.empty()) return true;
    // Absent, wrongly typed and surplus keys are gathered first, so one message shows the whole
    // difference.
    why = "the store's keys differ: ";
    for (std::size_t i = 0; i < faults.size(); ++i) why += (i ? "; " : "") + faults[i];
    return false;
}

// {"animator": {"object": "Path", "state": "Throw", "layer": 0}}
bool Runner::animator_state_holds(const Spec& c, std::string& why) {
    Spec a = c.record("animator");
    std::string path = a.text("object");
    std::string state = a.text("state");
    auto& animator = animator_of(object_at(path));
    // Thrown, not returned as false, so a `not` around the condition cannot turn a missing
    // controller into success.
    if (!animator.has_controller()) throw StepError(fmt::format("the Animator on '{}' has no controller", path));
    int layers = animator.layer_count();
    // Three layers allow 0 to 2. The max keeps the upper limit from becoming -1 when there are no
    // layers.
    int layer = int(a.whole("layer", 0, std::max(0, layers - 1), 0));
    std::string current = animator.current_state(layer).name;
    if (current == state) return true;
    why = fmt::format("layer {} of the Animator on '{}' is in state '{}', not '{}'", layer, path, current, state);
    return false;
}

// Tests the first known key in the order below. False means the condition doesn't hold now, with
// `why` filled in; StepError means it cannot be tested as written, and it passes straight through
// `all` and `not`. `why` is left untouched when the result is true.
bool Runner::holds(const json& condition, std::string& why) {
    if (!condition.is_object()) throw StepError("a condition must be a JSON object, not " + condition.dump());
    Spec c(condition, "");
    if (c.has("all")) {
        const json& parts = c.at("all");
        if (!parts.is_array()) c.fault("all", "needs an array of conditions");
        // Stops at the first part that fails, so `why` speaks of that part and later ones are not
        // tested. An empty array holds.
        for (const auto& part : parts)
            if (!holds(part, why)) return false;
        return true;
    }
    if (c.has("not")) {
        std::string ignored;
        // The inner reason explains why the inner condition failed, which is success here, so it
        // is dropped. An absent preference counts as failing: {"not": {"pref": "x", "equals": 5}}
        // holds when there is no 'x'.
        if (!holds(c.at("not"), ignored)) return true;
        why = "the condition " + c.at("not").dump() + " holds";
        return false;
    }
    if (c.has("active")) {
        std::string path = c.text("active");
        GameObject* o = engine.find_any(path);
        if (o && o->active_in_hierarchy()) return true;
        why = o ? fmt::format("'{}' is inactive", o->path()) : fmt::format("there is no '{}'", path);
        return false;
    }
    if (c.has("inactive")) {
        std::string path = c.text("inactive");
        GameObject* o = engine.find_any(path);
        // Stricter than a `not` around `active`: a path with no object fails here but would pass
        // there.
        if (o && !o->active_in_hierarchy()) return true;
        why = o ? fmt::format("'{}' is active", o->path()) : fmt::format("there is no '{}'", path);
        return false;
    }
    if (c.has("exists")) {
        std::string path = c.text("exists");
        if (engine.find_any(path)) return true;
        why = fmt::format("there is no '{}'", path);
        return false;
    }
    if (c.has("missing")) {
        std::string path = c.text("missing");
        if (!engine.find_any(path)) return true;
        why = fmt::format("'{}' exists", path);
        return false;
    }
    if (c.has("focused")) {
        // A path: the element keys and pads act on is on that object; null: nothing has the focus.
        const platform::Component* focus = platform::ui::UiSystem::of(engine).focused();
        const std::string now =
            focus ? fmt::format("the focus is on '{}'", focus->game_object().path()) : "nothing has the focus";
        // Null has to be tested before c.text, which accepts only a string.
        if (c.at("focused").is_null()) {
            if (!focus) return true;
            why = now;
            return false;
        }
        GameObject& wanted = object_at(c.text("focused"));
        if (focus && &focus->game_object() == &wanted) return true;
        why = fmt::format("{}, not on '{}'", now, wanted.path());
        return false;
    }
    if (c.has("scene")) {
        std::string expected = c.text("scene");
        if (engine.scenes().current_scene() == expected) return true;
        why = fmt::format("the scene is '{}', not '{}'", engine.scenes().current_scene(), expected);
        return false;
    }
    if (c.has("pref_absent")) {
        std::string key = c.text("pref_absent");
        if (!engine.prefs().has_key(key)) return true;
        why = fmt::format("preference '{}' is present ({})", key, read_pref(key).to_string());
        return false;
    }
    if (c.has("log")) {
        std::string text = c.text("log");
        auto n = log.count(text);
        if (!n) throw StepError(fmt::format("\"log\" \"{}\" was not read from the file up front", text));
        // The counters only grow, so a line seen before this step satisfies the condition too.
        if (*n > 0) return true;
        why = fmt::format("no log line contains \"{}\"", text);
        auto tail = log.tail();
        // With 20 lines in the tail, those at index 15 to 19 are shown.
        std::size_t shown = std::min<std::size_t>(tail.size(), 5);
        if (shown) why += "; the last lines were:";
        for (std::size_t i = tail.size() - shown; i < tail.size(); ++i) why += " | " + tail[i];
        return false;
    }
    if (c.has("prefs_keys")) return prefs_keys_hold(c, why);
    if (c.has("animator") && c.raw()["animator"].contains("state")) return animator_state_holds(c, why);

    if (auto reading = try_read_value(c)) {
        if (!reading->absent.empty()) {
            why = reading->absent;
            return false;
        }
        // `time` and `real_time` carry their comparisons inside; `time_scale` alone means equals.
        json comparisons = condition;
        // {"time": {"at_least": 5}} is compared as {"at_least": 5}, while {"time": 5} throws
        // because Spec wants an object. {"time_scale": 0} gains "equals": 0; with a comparison
        // beside it, the value of "time_scale" is not read.
        if (c.has("time")) comparisons = Spec(condition["time"], "time").raw();
        else if (c.has("real_time")) comparisons = Spec(condition["real_time"], "real_time").raw();
        else if (c.has("time_scale") && !c.has("equals") && !c.has("at_least") && !c.has("at_most") && !c.has("between"))
            comparisons["equals"] = c.number("time_scale", 0, HUGE_VAL);
        std::string wanted;
        if (compare(*reading, comparisons, wanted)) return true;
        why = fmt::format("{} should be {}, is {}", reading->what, wanted, describe(reading->value));
        return false;
    }
    // Throwing makes a misspelled condition stop with its text instead of reading as false until a
    // wait runs out.
    throw StepError("unknown condition " + condition.dump());
}

}  // namespace app::scenario
