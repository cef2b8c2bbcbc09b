/*
 * Turns the device state of a frame into action values, phases and listener calls. A set's update
 * walks its maps and their actions; an action reads its bindings through read_controls, keeps the
 * strongest reading and compares it with its previous state to decide what to fire. Actions refer
 * to bindings by index into their map, and a revision number on the set tells maps when a new mask
 * or device list has made their activity cache stale. A listener may disable actions or destroy
 * the whole set, so code that fires listeners holds a copy of the shared alive_ flag and stops
 * once it turns false.
 */
#include "platform/services/text.hpp"
#include "platform/input/input_actions.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "platform/input/controls.hpp"
#include "platform/input/input_system.hpp"
#include "platform/math/helpers.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/services/log.hpp"

namespace platform::input {

namespace {
// Lies below the press point so that a trigger hovering around that point does not press and
// release over and over: once pressed, an action stays so until its magnitude drops under three
// quarters of the press point.
constexpr float release_point = default_press_point * 0.75f;

bool same(std::string_view a, std::string_view b) { return lower_case(a) == lower_case(b); }

// An empty id matches nothing, so items without an id cannot be found by an empty query. Braces
// are stripped from the query but not from the stored id.
bool same_id(std::string_view wanted, std::string_view id) {
    if (id.empty()) return false;
    if (wanted.size() >= 2 && wanted.front() == '{' && wanted.back() == '}') wanted = wanted.substr(1, wanted.size() - 2);
    return same(wanted, id);
}

// "2DVector(mode=2)" → kind "2dvector", mode 2.
struct CompositeKind {
    std::string kind;
    int mode = 0;
};
CompositeKind composite_kind(std::string_view path) {
    CompositeKind c;
    auto paren = path.find('(');
    c.kind = lower_case(path.substr(0, paren));
    if (paren != std::string_view::npos) {
        std::string params = lower_case(path.substr(paren + 1));
        auto at = params.find("mode=");
        // Reads a single digit after "mode=", so modes run from 0 to 9; anything else leaves mode
        // 0.
        if (at != std::string::npos && at + 5 < params.size() && std::isdigit(static_cast<unsigned char>(params[at + 5])))
            c.mode = params[at + 5] - '0';
    }
    return c;
}

// Recomputes the magnitude along with the value, because callers choose the strongest reading by
// magnitude and a processor may have changed it. With no processors the magnitude from
// read_controls stands.
void process(std::vector<ControlReading>& readings, const std::vector<InputProcessor>& processors) {
    if (processors.empty()) return;
    for (auto& r : readings) {
        r.value = apply_processors(processors, r.value);
        r.magnitude = r.value.magnitude();
    }
}

// The declared control type takes precedence; the action type matters only when that name is not
// recognized, where a button action still gets a button value and the others get none.
InputValueKind kind_for(std::string_view expected, InputActionType type) {
    std::string t = lower_case(expected);
    if (t == "vector2" || t == "stick" || t == "dpad") return InputValueKind::vector2;
    if (t == "vector3") return InputValueKind::vector3;
    if (t == "quaternion") return InputValueKind::quaternion;
    if (t == "axis" || t == "analog" || t == "integer") return InputValueKind::axis;
    if (t == "button" || t == "key" || type == InputActionType::button) return InputValueKind::button;
    return InputValueKind::none;
}
}  // namespace

std::string_view phase_name(InputActionPhase phase) {
    switch (phase) {
        case InputActionPhase::disabled: return "disabled";
        case InputActionPhase::waiting: return "waiting";
        case InputActionPhase::started: return "started";
        case InputActionPhase::performed: return "performed";
        case InputActionPhase::canceled: return "canceled";
    }
    return "";
}

// ---- notifications ----------------------------------------------------------------------------

int InputNotification::add(Listener listener, const void* owner, int tag) {
    int id = next_id_++;
    entries_.push_back({id, owner, tag, std::move(listener)});
    return id;
}

bool InputNotification::remove(int id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

// Searches from the newest entry, so when the same owner and tag were added twice, one call
// removes the later one and leaves the earlier in place.
bool InputNotification::remove(const void* owner, int tag) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->owner == owner && it->tag == tag) {
            // A reverse iterator's base() points one element past it in forward order, so stepping
            // on by one first yields the forward iterator to this same entry.
            entries_.erase(std::next(it).base());
            return true;
        }
    return false;
}

std::size_t InputNotification::count(const void* owner) const {
    return std::size_t(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.owner == owner; }));
}

// Calls a copy of the listener list, since a listener may add or remove entries while it runs. One
// added during the call waits for the next firing, and one removed before its turn is skipped. An
// exception from a listener is logged and the remaining ones still run.
void InputNotification::fire(const CallbackContext& context) const {
    std::vector<std::pair<int, Listener>> snapshot;
    snapshot.reserve(entries_.size());
    for (const auto& e : entries_) snapshot.emplace_back(e.id, e.listener);
    std::shared_ptr<bool> alive = context.action->map().set().alive_;
    for (auto& [id, listener] : snapshot) {
        // Must come before entries_ is read again: an earlier listener may have destroyed the set,
        // and this notification with it.
        if (!*alive) return;
        bool still_there = std::any_of(entries_.begin(), entries_.end(), [id = id](const Entry& e) { return e.id == id; });
        if (!still_there) continue;
        try {
            listener(context);
        } catch (const std::exception& e) {
            log::error("Exception in the {} listener of input action '{}': {}", phase_name(context.phase),
                       context.action->full_name(), e.what());
        } catch (...) {
            log::error("Exception in the {} listener of input action '{}'", phase_name(context.phase),
                       context.action->full_name());
        }
    }
}

// ---- actions ----------------------------------------------------------------------------------

InputAction::InputAction(InputActionMap& map, InputActionDefinition definition)
    : map_(map), def_(std::move(definition)), processors_(parse_processors(def_.processors)) {
    value_ = rest_value();
}

std::string InputAction::full_name() const { return map_.name() + "/" + def_.name; }

void InputAction::add_source(std::size_t binding_index) { sources_.push_back({binding_index, {}}); }
// Attaches the part to the source added last, so the map has to add a composite before its parts
// and in binding order.
void InputAction::add_part(std::size_t binding_index) {
    if (!sources_.empty()) sources_.back().parts.push_back(binding_index);
}

std::uint64_t InputAction::frame() const {
    InputSystem* system = map_.set().system_;
    return system ? system->input_frame() : 0;
}

// Frame 0 stands for "has not happened". Without the first test an action with no input system,
// whose frame() is 0, would report a press it never had.
bool InputAction::was_pressed_this_frame() const { return pressed_frame_ != 0 && pressed_frame_ == frame(); }
bool InputAction::was_released_this_frame() const { return released_frame_ != 0 && released_frame_ == frame(); }
bool InputAction::was_performed_this_frame() const { return performed_frame_ != 0 && performed_frame_ == frame(); }

std::vector<const InputBinding*> InputAction::bindings() const {
    std::vector<const InputBinding*> out;
    for (const auto& s : sources_) {
        out.push_back(&map_.bindings_[s.binding]);
        for (auto p : s.parts) out.push_back(&map_.bindings_[p]);
    }
    return out;
}

// Unlike bindings(), leaves out the composite entry itself and lists just those of its parts that
// are in effect.
std::vector<const InputBinding*> InputAction::active_bindings() const {
    std::vector<const InputBinding*> out;
    for (const auto& s : sources_) {
        if (s.parts.empty() && !map_.bindings_[s.binding].is_composite) {
            if (map_.binding_active(s.binding)) out.push_back(&map_.bindings_[s.binding]);
            continue;
        }
        for (auto p : s.parts)
            if (map_.binding_active(p)) out.push_back(&map_.bindings_[p]);
    }
    return out;
}

InputValue InputAction::rest_value() const {
    return InputValue::zero(kind_for(def_.expected_control_type, def_.type));
}

// Gathers the strongest magnitude for each part name, then combines the names into one vector or
// axis. Part processors run before the combination, the composite's own processors after it. The
// result is the default reading when no part is in effect or the composite kind is unknown.
InputAction::Reading InputAction::evaluate_composite(const InputSystem& input, const Source& source) const {
    Reading r;
    CompositeKind kind = composite_kind(map_.bindings_[source.binding].path);
    // A null list means no restriction: read_controls then considers all present devices.
    const auto* allowed = map_.set().devices_ ? &*map_.set().devices_ : nullptr;
    std::vector<ControlReading> readings;
    // Strongest actuation of each role.
    struct Role {
        float magnitude = 0;
        std::string control;
    };
    std::vector<std::pair<std::string, Role>> roles;
    bool any_active = false;
    for (auto p : source.parts) {
        if (!map_.binding_active(p)) continue;
        any_active = true;
        const InputBinding& part = map_.bindings_[p];
        readings.clear();
        read_controls(input, part.path, allowed, readings);
        process(readings, map_.processors_[p]);
        std::string role = lower_case(part.name);
        auto it = std::find_if(roles.begin(), roles.end(), [&](auto& e) { return e.first == role; });
        // Parts with the same name share one role. With "up" bound to both W and the up arrow,
        // holding both still counts as one "up" with the stronger magnitude.
        if (it == roles.end()) it = roles.insert(roles.end(), {role, Role{}});
        for (const auto& reading : readings)
            if (reading.magnitude > it->second.magnitude) it->second = {reading.magnitude, reading.control};
    }
    if (!any_active) return r;
    auto part = [&](const char* role) {
        for (auto& [name, value] : roles)
            if (name == role) {
                // Mode 2 keeps analog strength; the other modes turn a part into 0 or 1 at the
                // press point.
                if (kind.mode == 2) return value.magnitude;
                return value.magnitude >= default_press_point ? 1.0f : 0.0f;
            }
        return 0.0f;
    };
    // Reports the control of the strongest role as the source. On a tie the role met first in
    // binding order is kept.
    float strongest = 0;
    for (auto& [name, value] : roles)
        if (value.magnitude > strongest) {
            strongest = value.magnitude;
            r.control = value.control;
        }
    if (kind.kind == "dpad" || kind.kind == "2dvector") {
        Vec2 v{part("right") - part("left"), part("up") - part("down")};
        // Makes diagonals as long as straight directions: up and right give (1, 1), which becomes
        // about (0.71, 0.71). In mode 1 the vector stays (1, 1).
        if (kind.mode == 0) v = normalized(v);
        r.value = InputValue::vector2(v);
    } else if (kind.kind == "1daxis") {
        r.value = InputValue::axis(part("positive") - part("negative"));
    } else {
        return Reading{};
    }
    r.value = apply_processors(map_.processors_[source.binding], r.value);
    r.magnitude = r.value.magnitude();
    // Opposite parts may cancel out, as with left and right both held; the action is then at rest
    // and names no control.
    if (r.magnitude == 0) r.control.clear();
    return r;
}

// The reading with the greatest magnitude wins across all sources, and the strict comparison lets
// the earlier binding keep a tie. If nothing is actuated the result is the typed rest value with
// magnitude 0.
InputAction::Reading InputAction::evaluate(const InputSystem& input) const {
    Reading best;
    best.value = rest_value();
    const auto* allowed = map_.set().devices_ ? &*map_.set().devices_ : nullptr;
    std::vector<ControlReading> readings;
    for (const auto& s : sources_) {
        const InputBinding& b = map_.bindings_[s.binding];
        if (b.is_composite) {
            Reading r = evaluate_composite(input, s);
            if (r.magnitude > best.magnitude) best = std::move(r);
            continue;
        }
        if (!map_.binding_active(s.binding)) continue;
        readings.clear();
        read_controls(input, b.path, allowed, readings);
        process(readings, map_.processors_[s.binding]);
        for (auto& reading : readings)
            if (reading.magnitude > best.magnitude) best = {reading.value, reading.magnitude, reading.control};
    }
    // The action's own processors run after the winner is chosen, so they do not influence which
    // binding wins. They are skipped at rest, which keeps a processor from turning an idle action
    // into an actuated one.
    if (!processors_.empty() && best.magnitude > 0) {
        best.value = apply_processors(processors_, best.value);
        best.magnitude = best.value.magnitude();
        if (best.magnitude == 0) best.control.clear();
    }
    return best;
}

// Sets the phase before firing, so a listener that queries the action sees the phase it is told
// about. Returns false when a listener destroyed the set; this action is then gone too, and the
// caller must return without touching a member.
bool InputAction::notify(InputNotification& which, InputActionPhase phase) {
    phase_ = phase;
    InputSystem* system = map_.set().system_;
    CallbackContext context{this, phase, value_, control_, system ? system->now() : 0.0};
    std::shared_ptr<bool> alive = map_.set().alive_;
    which.fire(context);
    return *alive;
}

// Returns false only if a listener destroyed the set during the call. Value, control and press
// state are all stored before the first notification, so listeners see the new state.
bool InputAction::update(const InputSystem& input) {
    if (!enabled_) return true;
    Reading r = evaluate(input);
    bool actuated = r.magnitude > 0;
    // An action suppressed by enable() ignores its controls until they have been at rest once.
    if (suppressed_) {
        if (actuated) return true;
        suppressed_ = false;
    }
    bool changed = !(r.value == value_);
    value_ = r.value;
    control_ = r.control;
    bool was_pressed = pressed_;
    pressed_ = pressed_ ? r.magnitude >= release_point : r.magnitude >= default_press_point;
    if (pressed_ && !was_pressed) pressed_frame_ = input.input_frame();
    if (!pressed_ && was_pressed) released_frame_ = input.input_frame();

    auto perform = [&] {
        // Stamped before firing, so was_performed_this_frame() is already true inside the
        // listeners.
        performed_frame_ = input.input_frame();
        return notify(performed, InputActionPhase::performed);
    };
    auto begin = [&] {
        if (!notify(started, InputActionPhase::started)) return false;
        // A started listener may disable the action; performed must not follow in that case.
        return enabled_ ? perform() : true;
    };
    auto end = [&] {
        if (!notify(canceled, InputActionPhase::canceled)) return false;
        // If a canceled listener disabled the action, its phase is already disabled and must not
        // be overwritten with waiting.
        if (enabled_) phase_ = InputActionPhase::waiting;
        return true;
    };
    bool in_progress = phase_ == InputActionPhase::started || phase_ == InputActionPhase::performed;
    switch (def_.type) {
        // Follows actuation, not the press point. A stick going 0, 0.5, 0.5, 0.7, 0 fires started
        // and performed, then nothing, then performed, then canceled.
        case InputActionType::value:
            if (actuated && !in_progress) return begin();
            if (actuated && changed) return perform();
            if (!actuated && in_progress) return end();
            return true;
        // Follows pressed_ with its two thresholds, so changes in strength while the button is
        // held fire nothing.
        case InputActionType::button:
            if (pressed_ && !in_progress) return begin();
            if (!pressed_ && in_progress) return end();
            return true;
        // Reports each change of value, including the return to zero, with performed alone; the
        // phase does not go back to waiting afterwards.
        case InputActionType::pass_through:
            if (changed) return perform();
            return true;
    }
    return true;
}

// Resets the action to rest without notifying anyone. Calling it on an enabled action does
// nothing, so an action in progress is not interrupted.
void InputAction::enable() {
    if (enabled_) return;
    enabled_ = true;
    phase_ = InputActionPhase::waiting;
    value_ = rest_value();
    control_.clear();
    pressed_ = false;
    // Has to precede the read of system_ below, because this call may attach the set to the
    // current engine's input system.
    map_.set().action_enabled();
    suppressed_ = false;
    // Without the initial state check, a control already held at this moment is ignored until
    // released, so a key held while switching maps does not trigger the newly enabled action.
    if (!def_.initial_state_check)
        if (InputSystem* system = map_.set().system_) suppressed_ = evaluate(*system).magnitude > 0;
}

// An action in progress gets a final canceled notification, with its value already back at rest.
void InputAction::disable() {
    if (!enabled_) return;
    bool in_progress = phase_ == InputActionPhase::started || phase_ == InputActionPhase::performed;
    // Cleared before notifying, so a listener that calls disable() again returns at once.
    enabled_ = false;
    if (in_progress) {
        value_ = rest_value();
        control_.clear();
        if (!notify(canceled, InputActionPhase::canceled)) return;
    }
    phase_ = InputActionPhase::disabled;
    value_ = rest_value();
    control_.clear();
    pressed_ = false;
}

// ---- maps -------------------------------------------------------------------------------------

InputActionMap::InputActionMap(InputActionSet& set, InputActionMapDefinition definition)
    : set_(set), name_(std::move(definition.name)), id_(std::move(definition.id)),
      bindings_(std::move(definition.bindings)) {
    // Keeps processors_ parallel to bindings_: the same index serves both.
    for (const auto& b : bindings_) processors_.push_back(parse_processors(b.processors));
    for (auto& a : definition.actions) actions_.push_back(std::make_unique<InputAction>(*this, std::move(a)));
    // Actions must exist before this pass, which links bindings to them by name or id. Parts
    // belong to the composite before them: a composite at index 0 with parts at 1 and 2 becomes
    // one source {0, {1, 2}}. If the composite's action is not found, its parts are dropped with
    // it.
    InputAction* composite_owner = nullptr;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const InputBinding& b = bindings_[i];
        if (b.is_part_of_composite) {
            if (composite_owner) composite_owner->add_part(i);
            continue;
        }
        composite_owner = nullptr;
        InputAction* action = b.action.empty() ? nullptr : find_action(b.action);
        if (!action) continue;
        action->add_source(i);
        if (b.is_composite) composite_owner = action;
    }
}

// Tries all names before any id, so a name match wins even if an earlier action has that text as
// its id.
InputAction* InputActionMap::find_action(std::string_view name_or_id, bool throw_if_not_found) const {
    for (const auto& a : actions_)
        if (same(a->name(), name_or_id)) return a.get();
    for (const auto& a : actions_)
        if (same_id(name_or_id, a->id())) return a.get();
    if (throw_if_not_found) throw InputError(fmt::format("Cannot find action '{}' in map '{}'", name_or_id, name_));
    return nullptr;
}

void InputActionMap::enable() {
    for (auto& a : actions_) a->enable();
}

void InputActionMap::disable() {
    // Copied to a local because set_ itself may be gone after a canceled listener has run, and the
    // loop must then stop without touching actions_.
    std::shared_ptr<bool> alive = set_.alive_;
    for (auto& a : actions_) {
        a->disable();
        if (!*alive) return;
    }
}

bool InputActionMap::enabled() const {
    return std::any_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->enabled(); });
}

// Rebuilds the per-binding flags only when the set's revision has moved on. The size test forces
// the first build, when active_ is still empty.
void InputActionMap::refresh_activity() const {
    if (active_revision_ == set_.revision_ && active_.size() == bindings_.size()) return;
    active_revision_ = set_.revision_;
    active_.assign(bindings_.size(), 0);
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const InputBinding& b = bindings_[i];
        if (b.is_composite) continue;
        bool on = !set_.mask_ || set_.mask_->matches(b);
        // Filters by device family alone, so a binding stays in effect as long as a listed device
        // could serve it; read_controls applies the list to the actual devices.
        if (on && set_.devices_) {
            on = std::any_of(set_.devices_->begin(), set_.devices_->end(),
                             [&](const InputDevice& d) { return path_may_use(b.path, d.kind); });
        }
        active_[i] = on;
    }
    // A composite is in effect while any of its parts is.
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        if (!bindings_[i].is_composite) continue;
        // Relies on parts directly following their composite; the first binding that is not a part
        // ends the run.
        for (std::size_t p = i + 1; p < bindings_.size() && bindings_[p].is_part_of_composite; ++p)
            if (active_[p]) active_[i] = 1;
    }
}

bool InputActionMap::binding_active(std::size_t index) const {
    refresh_activity();
    return index < active_.size() && active_[index];
}

// ---- sets ---------------------------------------------------------------------------------------

InputActionSet::InputActionSet(InputActionSetDefinition definition)
    : name_(std::move(definition.name)), schemes_(std::move(definition.control_schemes)) {
    // The maps keep a reference to this set, so its address must stay the same for as long as they
    // live.
    for (auto& m : definition.maps) maps_.push_back(std::make_unique<InputActionMap>(*this, std::move(m)));
}

std::unique_ptr<InputActionSet> InputActionSet::from_json(std::string_view json_text, std::string_view source) {
    return std::make_unique<InputActionSet>(parse_input_actions(json_text, source));
}

// Clearing the flag tells any update, disable or firing still on the call stack to stop. The maps
// are still intact while detach runs, as members are destroyed after this body.
InputActionSet::~InputActionSet() {
    *alive_ = false;
    if (system_) system_->detach(*this);
}

InputActionMap* InputActionSet::find_action_map(std::string_view name_or_id, bool throw_if_not_found) const {
    for (const auto& m : maps_)
        if (same(m->name(), name_or_id)) return m.get();
    for (const auto& m : maps_)
        if (same_id(name_or_id, m->id())) return m.get();
    if (throw_if_not_found) throw InputError(fmt::format("Cannot find action map '{}' in '{}'", name_or_id, name_));
    return nullptr;
}

// Splits at the first slash, so "Player/Menu/Open" looks for action "Menu/Open" in map "Player".
// Without a slash all maps are searched by name and then by id, and the first map wins when
// several share an action name.
InputAction* InputActionSet::find_action(std::string_view name_or_id, bool throw_if_not_found) const {
    auto slash = name_or_id.find('/');
    if (slash != std::string_view::npos) {
        if (InputActionMap* map = find_action_map(name_or_id.substr(0, slash)))
            if (InputAction* a = map->find_action(name_or_id.substr(slash + 1))) return a;
    } else {
        for (const auto& m : maps_)
            for (const auto& a : m->actions())
                if (same(a->name(), name_or_id)) return a.get();
        for (const auto& m : maps_)
            for (const auto& a : m->actions())
                if (same_id(name_or_id, a->id())) return a.get();
    }
    if (throw_if_not_found) throw InputError(fmt::format("Cannot find action '{}' in '{}'", name_or_id, name_));
    return nullptr;
}

// Compares addresses without dereferencing the argument, so it can also be asked about a pointer
// whose action no longer exists.
bool InputActionSet::contains(const InputAction* action) const {
    if (!action) return false;
    for (const auto& m : maps_)
        for (const auto& a : m->actions())
            if (a.get() == action) return true;
    return false;
}

std::vector<InputAction*> InputActionSet::actions() const {
    std::vector<InputAction*> out;
    for (const auto& m : maps_)
        for (const auto& a : m->actions()) out.push_back(a.get());
    return out;
}

void InputActionSet::enable() {
    for (auto& m : maps_) m->enable();
}

void InputActionSet::disable() {
    std::shared_ptr<bool> alive = alive_;
    for (auto& m : maps_) {
        m->disable();
        if (!*alive) return;
    }
}

bool InputActionSet::enabled() const {
    return std::any_of(maps_.begin(), maps_.end(), [](const auto& m) { return m->enabled(); });
}

// The new revision makes the maps recompute which bindings are in effect on their next query;
// without it they would go on using flags from the old mask.
void InputActionSet::set_binding_mask(std::optional<InputBinding> mask) {
    mask_ = std::move(mask);
    ++revision_;
}

void InputActionSet::set_devices(std::optional<std::vector<InputDevice>> devices) {
    devices_ = std::move(devices);
    ++revision_;
}

int InputActionSet::find_control_scheme_index(std::string_view name) const {
    ++scheme_lookups_;
    for (std::size_t i = 0; i < schemes_.size(); ++i)
        if (same(schemes_[i].name, name)) return int(i);
    return -1;
}

std::vector<const InputBinding*> InputActionSet::bindings() const {
    std::vector<const InputBinding*> out;
    for (const auto& m : maps_)
        for (const auto& b : m->bindings()) out.push_back(&b);
    return out;
}

// The index counts through the bindings of all maps in order, matching the list from bindings().
// With 3 bindings in the first map, the second binding of the next one is 4. The action can be
// null even on a match, when the binding names none or one its map lacks.
int InputActionSet::find_binding(const InputBinding& mask, InputAction*& action) const {
    int index = 0;
    for (const auto& m : maps_)
        for (const auto& b : m->bindings()) {
            if (mask.matches(b)) {
                action = b.action.empty() ? nullptr : m->find_action(b.action);
                return index;
            }
            ++index;
        }
    action = nullptr;
    return -1;
}

// Does nothing if the set already has a system. With no current engine the set stays unattached,
// and its actions then see frame 0.
void InputActionSet::action_enabled() {
    if (system_ || !Engine::has_current()) return;
    InputSystem::of(Engine::current()).attach(*this);
}

// Leaves both loops at once when a listener has destroyed the set, because maps_ and the actions
// being walked are gone with it.
void InputActionSet::update(const InputSystem& input) {
    std::shared_ptr<bool> alive = alive_;
    for (auto& m : maps_)
        for (auto& a : m->actions_) {
            if (!a->update(input) || !*alive) return;
        }
}

}  // namespace platform::input
