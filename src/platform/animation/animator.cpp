/*
 * Implements what game code and scenes ask of an animator: parameters, state queries, play
 * requests and the enable hooks. Names are hashed and then share one path with calls by hash. That
 * path runs ensure_values, which rebuilds the per-controller tables through bind_values when
 * `controller` has changed, so indices found in bound_ fit values_ and layers_. Parameter setters
 * write at once, whereas play and cross_fade leave a request on the layer for the next update.
 */
#include "platform/animation/animator.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/animation/animation_event.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/math/helpers.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace platform::animation {
namespace {

// Names seen by string_to_hash, so a warning about a hash can still name its parameter.
std::unordered_map<int, std::string>& known_names() {
    // A function-local static is built on first use, so string_to_hash also works from
    // initialisers of other globals.
    static std::unordered_map<int, std::string> names;
    return names;
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// The first name recorded for a hash stays; a later name with the same hash does not replace it.
int Animator::string_to_hash(std::string_view name) {
    int hash = name_hash(name);
    auto& names = known_names();
    if (names.find(hash) == names.end()) names.emplace(hash, std::string(name));
    return hash;
}

// Binds right away, so the new parameters can be set straight after; while updating_ is set, the
// old binding stays until a later ensure_values call.
void Animator::set_controller(std::shared_ptr<const AnimatorController> new_controller) {
    controller = std::move(new_controller);
    ensure_values();
}

// ---- parameters ---------------------------------------------------------------------------------

bool Animator::ensure_values() {
    // Comparing pointers also catches a `controller` field assigned directly, without
    // set_controller. While updating_ is set nothing is rebound, because bind_values clears the
    // tables that an update works on. The result tells whether any controller is bound, which then
    // may still be the previous one.
    if (controller.get() != bound_.get() && !updating_) bind_values();
    return bound_ != nullptr;
}

// Starts over from the controller's defaults; a null controller leaves every table empty. fired_
// and warned_ are kept on purpose of their scope: they belong to the animator, not to one
// controller.
void Animator::bind_values() {
    bound_ = controller;
    values_.clear();
    layers_.clear();
    behaviours_.clear();
    bindings_.clear();
    // Pending events hold raw pointers into the clips of the old controller, so they must not
    // outlive the switch.
    events_.clear();
    scene_bound_ = false;
    // The values are about to be fresh defaults, so a reset noted while the object was off is no
    // longer needed.
    reset_on_enable_ = false;
    if (!bound_) return;
    // Pushed in the controller's order: the index that find_parameter returns is used directly on
    // values_.
    for (const Parameter& p : bound_->parameters) values_.push_back({p.default_float, p.default_int, p.default_bool});
    for (const Layer& layer : bound_->layers) {
        LayerRun run;
        run.weight = layer.weight;
        layers_.push_back(run);
        // Makes one list per state, empty ones included, so that [layer][state] can be indexed for
        // states without behaviours too.
        auto& per_state = behaviours_.emplace_back(layer.states.size());
        for (std::size_t s = 0; s < layer.states.size(); ++s) {
            for (const BehaviourDesc& desc : layer.states[s].behaviours) {
                const StateBehaviourRegistry::Entry* entry = StateBehaviourRegistry::instance().find(desc.type);
                if (!entry) {
                    log::warning("Animator on '{}': no state behaviour named '{}' (controller '{}')",
                                 game_object().path(), desc.type, bound_->label());
                    // An unknown type costs just this behaviour; the state and its other
                    // behaviours are still set up.
                    continue;
                }
                std::unique_ptr<StateBehaviour> behaviour = entry->create();
                const TypeInfo* type = TypeRegistry::instance().find(entry->type);
                for (const auto& [name, value] : desc.fields) {
                    const FieldInfo* field = type ? type->find_field(name) : nullptr;
                    try {
                        // Thrown so that a missing field and a value that set rejects end in the
                        // same warning. Either way the loop goes on with the next field, and the
                        // behaviour is still added below.
                        if (!field) throw FieldError("no such field");
                        field->set(entry->cast(behaviour.get()), value);
                    } catch (const std::exception& e) {
                        log::warning("Animator on '{}': {}.{}: {} (controller '{}')", game_object().path(), desc.type,
                                     name, e.what(), bound_->label());
                    }
                }
                per_state[s].push_back(std::move(behaviour));
            }
        }
    }
}

// Prefers the caller's name, then one recorded by string_to_hash, and finally the bare number, as
// in "#1234".
std::string Animator::describe_name(int hash, std::string_view name) const {
    if (!name.empty()) return std::string(name);
    auto it = known_names().find(hash);
    return it != known_names().end() ? it->second : fmt::format("#{}", hash);
}

// The hash alone is the key, not the message. Once a parameter was reported as missing, a later
// type mismatch on the same hash stays silent, even under another controller.
void Animator::warn_once(int hash, const std::string& message) {
    if (std::find(warned_.begin(), warned_.end(), hash) != warned_.end()) return;
    warned_.push_back(hash);
    log::warning("Animator on '{}': {}", game_object().path(), message);
}

// The gate for typed parameter access: binds if needed, finds the index, checks the type and
// returns the slot, or null after a warning. The pointer leads into values_ and goes stale at the
// next bind_values, so callers use it at once and do not keep it.
Animator::ParameterValue* Animator::parameter(int hash, std::string_view name, ParameterType type, bool trigger_ok) {
    if (!ensure_values()) {
        warn_once(hash, fmt::format("parameter '{}' does not exist: no controller", describe_name(hash, name)));
        return nullptr;
    }
    int index = bound_->find_parameter(hash);
    if (index < 0) {
        warn_once(hash, fmt::format("parameter '{}' does not exist in controller '{}'", describe_name(hash, name),
                                    bound_->label()));
        return nullptr;
    }
    ParameterType actual = bound_->parameters[std::size_t(index)].type;
    // With trigger_ok a boolean request also accepts a trigger. get_bool passes true and can read
    // one; set_bool passes false, so triggers are changed only through their own calls.
    if (actual != type && !(trigger_ok && actual == ParameterType::trigger)) {
        warn_once(hash, fmt::format("parameter '{}' of controller '{}' is a {}, not a {}", describe_name(hash, name),
                                    bound_->label(), parameter_type_name(actual), parameter_type_name(type)));
        return nullptr;
    }
    return &values_[std::size_t(index)];
}

void Animator::set_bool(std::string_view name, bool value) {
    if (auto* p = parameter(name_hash(name), name, ParameterType::boolean, false)) p->b = value;
}
void Animator::set_bool(int hash, bool value) {
    if (auto* p = parameter(hash, {}, ParameterType::boolean, false)) p->b = value;
}
// A trigger keeps its state in `b` like a boolean, which is why both can be read here. A failed
// lookup reads as false.
bool Animator::get_bool(std::string_view name) {
    auto* p = parameter(name_hash(name), name, ParameterType::boolean, true);
    return p && p->b;
}
bool Animator::get_bool(int hash) {
    auto* p = parameter(hash, {}, ParameterType::boolean, true);
    return p && p->b;
}
void Animator::set_integer(std::string_view name, int value) {
    if (auto* p = parameter(name_hash(name), name, ParameterType::integer, false)) p->i = value;
}
void Animator::set_integer(int hash, int value) {
    if (auto* p = parameter(hash, {}, ParameterType::integer, false)) p->i = value;
}
// A failed lookup gives 0, which a caller cannot tell from a stored 0; is_parameter can.
int Animator::get_integer(std::string_view name) {
    auto* p = parameter(name_hash(name), name, ParameterType::integer, false);
    return p ? p->i : 0;
}
int Animator::get_integer(int hash) {
    auto* p = parameter(hash, {}, ParameterType::integer, false);
    return p ? p->i : 0;
}
void Animator::set_float(std::string_view name, float value) {
    if (auto* p = parameter(name_hash(name), name, ParameterType::real, false)) p->f = value;
}
void Animator::set_float(int hash, float value) {
    if (auto* p = parameter(hash, {}, ParameterType::real, false)) p->f = value;
}
float Animator::get_float(std::string_view name) {
    auto* p = parameter(name_hash(name), name, ParameterType::real, false);
    return p ? p->f : 0.0f;
}
float Animator::get_float(int hash) {
    auto* p = parameter(hash, {}, ParameterType::real, false);
    return p ? p->f : 0.0f;
}
void Animator::set_trigger(std::string_view name) { fire(name_hash(name), name); }
void Animator::set_trigger(int hash) { fire(hash, {}); }
// Setting a trigger that is already set leaves the flag as it is but still raises the count: two
// calls before a transition give one pending trigger and a count of 2. Calls that fail the lookup
// are not counted.
void Animator::fire(int hash, std::string_view name) {
    auto* p = parameter(hash, name, ParameterType::trigger, false);
    if (!p) return;
    p->b = true;
    auto it = std::find_if(fired_.begin(), fired_.end(), [&](const auto& f) { return f.first == hash; });
    if (it == fired_.end()) fired_.emplace_back(hash, 1);
    else ++it->second;
}
// Reads fired_ without touching the binding, so it works without a controller and counts across
// controller changes. A name that was never fired gives 0.
int Animator::trigger_fired_count(std::string_view name) const {
    int hash = name_hash(name);
    for (const auto& [h, count] : fired_)
        if (h == hash) return count;
    return 0;
}
// Clears the flag alone; the count in fired_ stays.
void Animator::reset_trigger(std::string_view name) {
    if (auto* p = parameter(name_hash(name), name, ParameterType::trigger, false)) p->b = false;
}
void Animator::reset_trigger(int hash) {
    if (auto* p = parameter(hash, {}, ParameterType::trigger, false)) p->b = false;
}

// Ignores the type and logs nothing, so it suits probing for optional parameters.
bool Animator::is_parameter(std::string_view name) {
    return ensure_values() && bound_->find_parameter(name_hash(name)) >= 0;
}

// ---- layers and states --------------------------------------------------------------------------

int Animator::layer_count() { return ensure_values() ? int(layers_.size()) : 0; }

// Binds the controller as a side effect, so callers may index layers_ and bound_->layers after a
// true result. Unlike warn_once it logs on every failing call, with `action` naming the caller.
bool Animator::valid_layer(int layer, const char* action) {
    if (ensure_values() && layer >= 0 && layer < int(layers_.size())) return true;
    log::warning("Animator on '{}': {}: no layer {} in controller '{}'", game_object().path(), action, layer,
                 bound_ ? bound_->label() : std::string("(none)"));
    return false;
}

void Animator::set_layer_weight(int layer, float weight) {
    if (!valid_layer(layer, "set_layer_weight")) return;
    layers_[std::size_t(layer)].weight = layer == 0 ? 1.0f : clamp01(weight);
}

float Animator::get_layer_weight(int layer) {
    if (!valid_layer(layer, "get_layer_weight")) return 0;
    return layers_[std::size_t(layer)].weight;
}

StateInfo Animator::current_state(int layer) {
    if (!valid_layer(layer, "current_state")) return {};
    const LayerRun& run = layers_[std::size_t(layer)];
    // Before the layer has started, run.current holds no state. Reporting the default state at
    // time 0 gives early callers a real answer without starting the layer.
    if (!run.started) return info(layer, entered(bound_->layers[std::size_t(layer)].default_state, 0));
    return info(layer, run.current);
}

StateInfo Animator::next_state(int layer) {
    if (!valid_layer(layer, "next_state")) return {};
    const LayerRun& run = layers_[std::size_t(layer)];
    // State -1 in `next` marks that no blend is running; is_in_transition tests the same thing.
    if (run.next.state < 0) return {};
    return info(layer, run.next);
}

bool Animator::is_in_transition(int layer) {
    if (!valid_layer(layer, "is_in_transition")) return false;
    return layers_[std::size_t(layer)].next.state >= 0;
}

// Returns the layer that has the state, or -1 after a warning. A given layer is searched alone,
// with no fallback to others; a negative one searches from layer 0 upwards and takes the first
// match.
int Animator::resolve_layer(int hash, std::string_view name, int layer) {
    if (!ensure_values()) {
        log::warning("Animator on '{}': no state '{}': no controller", game_object().path(), describe_name(hash, name));
        return -1;
    }
    if (layer >= int(layers_.size())) {
        // Called just for its warning: the index is already known to be too high. The text says
        // "play" for cross-fades as well.
        valid_layer(layer, "play");
        return -1;
    }
    if (layer >= 0) {
        if (bound_->find_state(layer, hash) >= 0) return layer;
    } else {
        for (int l = 0; l < int(layers_.size()); ++l)
            if (bound_->find_state(l, hash) >= 0) return l;
    }
    log::warning("Animator on '{}': no state '{}' in controller '{}'", game_object().path(), describe_name(hash, name),
                 bound_->label());
    return -1;
}

// Each layer has room for one request, so a second call before the update replaces the first. A
// state that cannot be resolved returns early and leaves an earlier request standing. Negative
// times and fades become 0, and a fade of 0 is what play passes.
void Animator::queue_play(int hash, std::string_view name, int layer, float normalized_time, float fade) {
    int l = resolve_layer(hash, name, layer);
    if (l < 0) return;
    LayerRun& run = layers_[std::size_t(l)];
    run.pending = true;
    // resolve_layer returned only the layer, so the state's index is looked up again; it is known
    // to exist there.
    run.pending_state = bound_->find_state(l, hash);
    run.pending_time = std::max(0.0f, normalized_time);
    run.pending_fade = std::max(0.0f, fade);
}

void Animator::play(std::string_view state_name, int layer, float normalized_time) {
    queue_play(name_hash(state_name), state_name, layer, normalized_time, 0);
}
void Animator::play(int state_hash, int layer, float normalized_time) {
    queue_play(state_hash, {}, layer, normalized_time, 0);
}
void Animator::cross_fade(std::string_view state_name, float duration, int layer, float normalized_time) {
    queue_play(name_hash(state_name), state_name, layer, normalized_time, duration);
}

// Only drops the flag and searches nothing here, so repeated calls while children are being added
// cost next to nothing.
void Animator::rebind() { scene_bound_ = false; }

void Animator::set_trigger_by_name(std::string name) { set_trigger(std::string_view(name)); }
void Animator::reset_trigger_by_name(std::string name) { reset_trigger(std::string_view(name)); }
// Uses the defaults of play: any layer that has the state, from its beginning.
void Animator::play_by_name(std::string state_name) { play(std::string_view(state_name)); }

// ---- hooks --------------------------------------------------------------------------------------

void Animator::on_enable() {
    // Must precede nothing else here, but pairs with the remove in on_disable, so the animator is
    // listed exactly while enabled.
    engine().system<AnimationSystem>().add(*this);
    if (reset_on_enable_) {
        // The object was switched off: start again from the default states and values.
        reset_on_enable_ = false;
        if (bound_) {
            // values_ and layers_ were built from bound_, so the indices match. A controller
            // assigned meanwhile is handled by ensure_values, which replaces all of this anyway.
            for (std::size_t i = 0; i < values_.size(); ++i) {
                const Parameter& p = bound_->parameters[i];
                values_[i] = {p.default_float, p.default_int, p.default_bool};
            }
            for (std::size_t l = 0; l < layers_.size(); ++l) {
                // Discards the whole run, including a queued play and a weight set by code.
                // Parameters and play requests made while the object was off are therefore lost,
                // unless a new controller was bound in between. behaviours_ is not touched, so
                // state behaviours keep their fields.
                layers_[l] = LayerRun{};
                layers_[l].weight = bound_->layers[l].weight;
            }
        }
    }
}

void Animator::on_disable() {
    // find_system may return null, so leaving does not depend on the animation system still being
    // there.
    if (auto* system = engine().find_system<AnimationSystem>()) system->remove(*this);
    // Tells a pause from a switch-off: if just the component was disabled, the object is still
    // active and playback later resumes where it was. If the object or a parent went inactive, the
    // next on_enable resets.
    if (!game_object().active_in_hierarchy()) reset_on_enable_ = true;
}

// The loader is registered beside the component that names controllers in scene data, so that
// it is part of every program that can use one.
static const AssetLoaderRegistration<AnimatorController> controller_loader(&AnimatorController::load);

// The methods are bound through the _by_name wrappers, which have one signature each; set_trigger,
// reset_trigger and play are overloaded, so their plain addresses would be ambiguous.
AXESTORM_REGISTER_TYPE_NAMED(Animator, "Animator") {
    type.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("unscaled_time", &Animator::unscaled_time)
        .method("SetTrigger", &Animator::set_trigger_by_name)
        .method("ResetTrigger", &Animator::reset_trigger_by_name)
        .method("Play", &Animator::play_by_name);
}

}  // namespace platform::animation
