// Scenario steps: waits, input, calls and changes to the game's state. A step that cannot run as
// written fails with its number, label, frame and the key at fault, and ends the scenario.
#include <cmath>

#include <fmt/format.h>

#include "app/scenario_run.hpp"
#include "platform/input/input_system.hpp"
#include "platform/input/keyboard.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runtime/reflection.hpp"
#include "platform/ui/clickable.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"

namespace app::scenario {

using platform::Component;
using platform::GameObject;
using platform::Value;

namespace {

constexpr long long max_pointer_id = 63;
constexpr long long max_gamepad_id = 15;
constexpr double max_time_scale = 100;
constexpr std::size_t max_failures = 1000;

}  // namespace

// The quit request is looked at before each frame, so a game that asks to quit in the middle of a
// wait skips the remaining frames, and the step still ends without a failure. A count of 0 runs
// nothing.
void Runner::run_frames(long long count) {
    for (long long i = 0; i < count && !engine.services().quit_requested(); ++i) frame();
}

// Alternates between testing the condition and running one frame. The test comes first, so a
// condition that already holds costs no frame, and one that comes true in the last frame before
// the limit still wins over the timeout.
void Runner::wait_until(const Spec& step, const std::string& where) {
    double timeout = step.number("timeout", 0, max_wait_seconds, 10.0);
    double start = engine.time().real_time();
    std::string why;
    while (!holds(step.at("wait_until"), why)) {
        // The margin of 1e-9 absorbs rounding in the summed clock: with a timeout of 10, an
        // elapsed 10.0000000001 s does not count as late. A quit request ends the wait as a
        // failure too, although the message speaks of a timeout.
        if (engine.time().real_time() - start > timeout + 1e-9 || engine.services().quit_requested()) {
            // `why` was filled by the test just made in the loop condition, so the message tells
            // the state at the end of the wait, while `where` names the frame at which the step
            // began.
            fail(where, fmt::format("timed out after {} s waiting: {}", timeout, why));
            result.aborted = true;
            return;
        }
        frame();
    }
}

// {"repeat": N, "steps": [...], "until": condition}: runs the steps N times, stopping early
// once the condition (checked before each round) holds.
void Runner::repeat(const Spec& step, const std::string& where) {
    // Zero rounds are allowed and run nothing, but "steps" must be an array even then.
    long long rounds = whole_value(step.at("repeat"), "\"repeat\"", 0, max_repeat);
    const json& inner = step.at("steps");
    if (!inner.is_array()) step.fault("steps", "needs an array of steps");
    std::string why;
    for (long long round = 0; round < rounds && !result.aborted; ++round) {
        // Using up all rounds with `until` still false is no failure. A scenario that depends on
        // the condition needs an expect step after the repeat.
        if (step.has("until") && holds(step.at("until"), why)) return;
        // Inner steps report an abort through the flag and not by an exception, so both loops have
        // to test it. Their places nest, as in "step 3 at frame 120, round 2, step 1 at frame
        // 140". They bypass run_step, so a whole repeat adds one to steps_run.
        for (std::size_t i = 0; i < inner.size() && !result.aborted; ++i)
            run_inner_step(inner[i], fmt::format("{}, round {}, step {}", where, round + 1, i + 1));
    }
}

void Runner::call(const Spec& spec) {
    GameObject& o = object_at(spec.text("object"));
    Component& c = component_of(o, spec.text("component"));
    std::string method = spec.text("method");
    // The lookup only makes a misspelt method end the scenario with a clear message; the call
    // below goes by name again.
    const platform::MethodInfo* info = c.type()->find_method(method);
    if (!info) throw StepError(fmt::format("{} has no method {}", c.type_name(), method));
    // Stays an empty Value when "args" is absent or an empty array. A given argument may be a
    // {"ref": path}, which resolve_argument turns into a link to the object.
    Value argument;
    if (spec.has("args")) {
        const json& args = spec.at("args");
        if (!args.is_array() || args.size() > 1) spec.fault("args", "takes an array of at most one value");
        if (!args.empty()) argument = resolve_argument(args[0], "call \"args\"");
    }
    engine.call_method(c, method, argument);
}

// Acts on the Clickable directly, with no screen point and no test here for other UI lying on top.
// To go through screen positions, a scenario uses pointer steps.
void Runner::click(const std::string& path) {
    GameObject& o = object_at(path);
    if (!o.active_in_hierarchy()) throw StepError(fmt::format("'{}' is inactive and cannot be clicked", path));
    auto* clickable = o.get_component<platform::ui::Clickable>();
    if (!clickable) throw StepError(fmt::format("'{}' has nothing that can be clicked", path));
    if (!clickable->can_click()) throw StepError(fmt::format("'{}' is not interactable", path));
    clickable->click();
}

void Runner::key(const std::string& name, const char* action) {
    if (!platform::input::is_known_key(name)) throw StepError(fmt::format("{}: unknown key '{}'", action, name));
    auto& keyboard = platform::input::Keyboard::of(engine);
    // The view makes this compare the text; comparing two const char* would compare addresses. An
    // action that is neither press nor release is handled as a tap.
    if (std::string_view(action) == "press") keyboard.press(name);
    else if (std::string_view(action) == "release") keyboard.release(name);
    else {
        keyboard.press(name);
        // The key must stay down over a frame, or the game would have no update in which to see it
        // held. A tap therefore moves the scenario on by one frame, and the release is there for
        // the frame after it.
        frame();
        keyboard.release(name);
    }
}

// A screen point: "at": [x, y] in pixels (origin bottom left), or the centre of the UI
// object "object", moved by "offset": [dx, dy].
platform::Vec2 Runner::screen_point(const Spec& spec) {
    // "object" wins when both are given. Its rectangle is read as the step runs, so a moving
    // element is aimed at where it stands now. A centre of (400, 300) with the offset [10, -5]
    // gives (410, 295).
    platform::Vec2 at;
    if (spec.has("object")) at = platform::ui::placement_of(object_at(spec.text("object"))).screen_rect().center();
    else if (spec.has("at")) at = spec.vec2("at", max_coordinate);
    else throw StepError(fmt::format("{} needs \"at\" or \"object\"", spec.name()));
    if (spec.has("offset")) at += spec.vec2("offset", max_coordinate);
    return at;
}

// A finger (id 0 and up) or the mouse (id -1) going down, moving or coming up, as the
// window would report it: to the UI and to the input devices alike.
void Runner::pointer(const Spec& spec) {
    int id = int(spec.whole("id", -1, max_pointer_id, 0));
    std::string action = spec.text("action");
    if (action != "down" && action != "move" && action != "up") spec.fault("action", "is down, move or up");
    platform::Vec2 at = screen_point(spec);
    auto& ui = platform::ui::UiSystem::of(engine);
    auto& input = platform::input::InputSystem::of(engine);
    // In all three actions the UI hears of the pointer before the input devices do. For the mouse
    // going down, the cursor is moved before the button is pressed, so that the press happens at
    // the new point.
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
    } else {
        // Coming up needs a point as well, since the UI is given one. The mouse button's release
        // passes no position to the input system, so a drag should send a move to its end point
        // first.
        ui.pointer_up(id, at);
        if (id < 0) input.mouse_button(platform::input::MouseButton::left, false);
        else input.touch_ended(id, at);
    }
}

// A game controller: {"stick": "leftStick", "value": [x, y]}, {"button": "buttonSouth",
// "down": true} or {"trigger": "rightTrigger", "value": 1}; "id" picks the controller.
void Runner::gamepad(const Spec& spec) {
    int id = int(spec.whole("id", 0, max_gamepad_id, 0));
    auto& input = platform::input::InputSystem::of(engine);
    // The first of stick, button and trigger that is present is used and the others are ignored. A
    // button goes down unless "down" is false, and a trigger without "value" is pulled fully, to
    // 1.
    if (spec.has("stick")) input.gamepad_stick(id, spec.text("stick"), spec.vec2("value", 1.0));
    else if (spec.has("button")) input.gamepad_button(id, spec.text("button"), spec.flag("down", true));
    else if (spec.has("trigger")) input.gamepad_trigger(id, spec.text("trigger"), float(spec.number("value", 0, 1, 1)));
    else throw StepError("gamepad needs \"stick\", \"button\" or \"trigger\"");
}

// {"capture": "name", "of": value condition}: keeps the value for later comparisons.
void Runner::capture(const Spec& step) {
    std::string name = step.text("capture");
    if (name.empty()) step.fault("capture", "needs a name");
    // A name captured again replaces the older value, so a repeat can compare each round with the
    // one before.
    captures[name] = read_value(step.at("of")).value;
}

// Records a failure without ending the scenario, except at the limit. Callers for whom the failure
// is final set `aborted` themselves; a failed expect does not.
void Runner::fail(const std::string& where, const std::string& message) {
    // An expectation failing in every round of a long repeat must not fill memory.
    if (result.failures.size() >= max_failures) {
        result.aborted = true;
        return;
    }
    std::string line = fmt::format("{}: {}: {}", file.string(), where, message);
    // With 999 failures stored, the next is the 1000th: it is still recorded, carries the stop
    // notice and ends the run. The guard above then catches whatever might fail after that.
    if (result.failures.size() + 1 == max_failures) {
        line += fmt::format(" (and the scenario stops: {} failures)", max_failures);
        result.aborted = true;
    }
    result.failures.push_back(line);
    out << "FAILED " << line << "\n";
}

void Runner::run_step(const json& step, std::size_t index) {
    std::string where = fmt::format("step {}", index + 1);
    if (step.is_object() && step.contains("label") && step["label"].is_string())
        where += " (" + step["label"].get<std::string>() + ")";
    run_inner_step(step, where);
    // Reached after a failed step too, because run_inner_step turns step errors into recorded
    // failures, so the count includes the step that ended the scenario.
    ++result.steps_run;
}

// `where` is taken by value so that the frame number is added to this step's copy alone. It is
// read before the step runs and names the frame at which the step started.
void Runner::run_inner_step(const json& step, std::string where) {
    where += fmt::format(" at frame {}", engine.frame_number());
    try {
        dispatch(step, where);
    } catch (const StepError& e) {
        fail(where, e.what());
        result.aborted = true;
    } catch (const json::exception& e) {
        // The JSON library throws its own type when a value is read as something it is not; such a
        // step is treated like any other that cannot run.
        fail(where, std::string("bad step: ") + e.what());
        result.aborted = true;
    }
}

// The first key in this chain that the step contains decides what it does, so the order matters
// for a step holding two of them: with both "wait_frames" and "click", only the wait runs.
void Runner::dispatch(const json& j, const std::string& where) {
    if (!j.is_object()) throw StepError("a step must be a JSON object, not " + j.dump());
    Spec step(j, "");
    if (step.has("wait_frames")) run_frames(whole_value(step.at("wait_frames"), "\"wait_frames\"", 0, max_wait_frames));
    else if (step.has("wait_seconds")) {
        double seconds = number_value(step.at("wait_seconds"), "\"wait_seconds\"", 0, max_wait_seconds);
        // Rounds up so that the wait is never shorter than asked: at 1/60 s a frame, 0.11 s is 6.6
        // frames and becomes 7. Taking off 1e-9 keeps a quotient such as 6.0000000001, off by
        // rounding alone, at 6.
        double frames = std::ceil(seconds / frame_time - 1e-9);
        // The limit on seconds does not bound the frames, since a frame time of 0.001 makes 1000
        // of them per second. The test is done on the double, before the cast to an integer.
        if (frames > double(max_wait_frames))
            step.fault("wait_seconds", fmt::format("{} s are more than {} frames", seconds, max_wait_frames));
        run_frames((long long)frames);
    } else if (step.has("wait_until")) wait_until(step, where);
    else if (step.has("repeat")) repeat(step, where);
    else if (step.has("expect")) {
        std::string why;
        // Calls fail instead of throwing, so the scenario goes on after an unmet expectation and
        // can report several in one run.
        if (!holds(step.at("expect"), why)) fail(where, why);
    } else if (step.has("capture")) capture(step);
    else if (step.has("press")) key(step.text("press"), "press");
    else if (step.has("release")) key(step.text("release"), "release");
    else if (step.has("tap")) key(step.text("tap"), "tap");
    else if (step.has("click")) click(step.text("click"));
    else if (step.has("call")) call(step.record("call"));
    else if (step.has("pointer")) pointer(step.record("pointer"));
    else if (step.has("gamepad")) gamepad(step.record("gamepad"));
    else if (step.has("mouse_move"))
        platform::input::InputSystem::of(engine).mouse_moved_by(step.vec2("mouse_move", max_coordinate));
    else if (step.has("send")) {
        Spec s = step.record("send");
        Value argument = s.has("arg") ? resolve_argument(s.at("arg"), "send \"arg\"") : Value{};
        engine.send_message(object_at(s.text("object")), s.text("message"), argument);
    } else if (step.has("set_active")) {
        Spec s = step.record("set_active");
        object_at(s.text("object")).set_active(s.flag("active", true));
    } else if (step.has("set_field")) write_field(step.record("set_field"));
    else if (step.has("spawn")) spawn(step.record("spawn"));
    else if (step.has("set_time_scale"))
        engine.time().set_time_scale(float(step.number("set_time_scale", 0, max_time_scale)));
    else if (step.has("set_pref")) {
        Spec s = step.record("set_pref");
        // One step may set several preferences. If one of them is refused, those written before it
        // stay written.
        for (const auto& [key, value] : s.raw().items()) write_pref(key, value);
    } else if (step.has("set_static")) {
        Spec s = step.record("set_static");
        write_static(s.text("type"), s.text("field"), s.at("value"));
    } else if (step.has("pause")) engine.application_pause(step.flag("pause"));
    else if (step.has("screenshot")) {
        if (!platform::render::save_screenshot(engine, step.text("screenshot")))
            throw StepError("the screenshot could not be written");
    } else throw StepError("unknown step " + j.dump());
}

}  // namespace app::scenario
