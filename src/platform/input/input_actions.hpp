// Live input actions: an action set built from an input-action document (action_asset.hpp),
// with its maps, actions, binding mask, device restriction and control schemes. Enabled actions
// follow the bound controls after every device event of the input phase and notify their
// listeners:
//
//   Value        started + performed when a bound control leaves rest, performed on every change,
//                canceled when all return to rest. With the initial-state check, a control that
//                is already actuated when the action is enabled counts from the next update.
//   Button       started + performed when the strongest control reaches the press point (0.5),
//                canceled when it falls below 0.375.
//   PassThrough  performed on every change of value (rest included); canceled when disabled.
// Disabling an action that is started or performed cancels it. Actions without the initial-state
// check ignore a control held down when they were enabled until it has been released.
//
// Processors (processors.hpp) of a binding apply to its controls' values, those of a composite to
// its result, and those of the action to the winning value. Interactions are not supported.
//
// When several bindings drive one action, the control that is actuated furthest wins. Composites:
// "Dpad" and "2DVector" yield (right - left, up - down) from their parts, each part counting as
// pressed or not, normalised (so a diagonal has length 1); "2DVector(mode=1)" skips the
// normalising and "mode=2" uses the parts' analogue values. "1DAxis" yields positive - negative.
//
// Sections: values and callbacks · actions · maps · sets.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/action_asset.hpp"
#include "platform/input/input_value.hpp"
#include "platform/input/processors.hpp"

namespace platform::input {

class InputAction;
class InputActionMap;
class InputActionSet;
class InputSystem;

enum class InputActionPhase { disabled, waiting, started, performed, canceled };
std::string_view phase_name(InputActionPhase phase);

// ---- values and callbacks ---------------------------------------------------------------------

template <class T> T read_input_value(const InputValue& value);
template <> inline float read_input_value<float>(const InputValue& v) { return v.as_float(); }
template <> inline double read_input_value<double>(const InputValue& v) { return v.as_float(); }
template <> inline bool read_input_value<bool>(const InputValue& v) { return v.is_pressed(); }
template <> inline Vec2 read_input_value<Vec2>(const InputValue& v) { return v.as_vec2(); }
template <> inline Vec3 read_input_value<Vec3>(const InputValue& v) { return v.as_vec3(); }
template <> inline Quat read_input_value<Quat>(const InputValue& v) { return v.as_quat(); }
template <> inline InputValue read_input_value<InputValue>(const InputValue& v) { return v; }

// What a listener receives: the action, the phase it entered, its value and the control behind it.
struct CallbackContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::waiting;
    InputValue value;
    std::string control;  // empty when no control drives the action
    double time = 0;      // real seconds of the engine

    bool started() const { return phase == InputActionPhase::started; }
    bool performed() const { return phase == InputActionPhase::performed; }
    bool canceled() const { return phase == InputActionPhase::canceled; }
    template <class T> T read_value() const { return read_input_value<T>(value); }
    bool read_value_as_button() const { return value.is_pressed(); }
};

// One notification of an action (started, performed or canceled): a list of listeners called in
// the order they were added. A listener may name an owner and a tag so that it can be removed by
// them later; adding the same owner and tag twice subscribes twice. Listeners removed while the
// notification runs are not called; exceptions from listeners are logged and do not stop the rest.
class InputNotification {
public:
    using Listener = std::function<void(const CallbackContext&)>;
    int add(Listener listener, const void* owner = nullptr, int tag = 0);
    bool remove(int id);
    // Removes the most recently added listener with this owner and tag.
    bool remove(const void* owner, int tag);
    std::size_t count() const { return entries_.size(); }
    std::size_t count(const void* owner) const;
    void clear() { entries_.clear(); }

private:
    friend class InputAction;
    struct Entry {
        int id;
        const void* owner;
        int tag;
        Listener listener;
    };
    void fire(const CallbackContext& context) const;
    std::vector<Entry> entries_;
    int next_id_ = 1;
};

// ---- actions ----------------------------------------------------------------------------------

class InputAction {
public:
    InputAction(InputActionMap& map, InputActionDefinition definition);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return def_.name; }
    const std::string& id() const { return def_.id; }
    std::string full_name() const;  // "Player/Move"
    InputActionType type() const { return def_.type; }
    const std::string& expected_control_type() const { return def_.expected_control_type; }
    bool initial_state_check() const { return def_.initial_state_check; }
    InputActionMap& map() const { return map_; }

    void enable();
    void disable();
    bool enabled() const { return enabled_; }
    InputActionPhase phase() const { return phase_; }

    // The value of the last update: the strongest bound control (zero when none is actuated).
    InputValue value() const { return value_; }
    template <class T> T read_value() const { return read_input_value<T>(value_); }
    const std::string& active_control() const { return control_; }
    bool is_pressed() const { return pressed_; }
    bool was_pressed_this_frame() const;
    bool was_released_this_frame() const;
    bool was_performed_this_frame() const;
    bool triggered() const { return was_performed_this_frame(); }

    // The bindings of this action (composites with their parts), in document order.
    std::vector<const InputBinding*> bindings() const;
    // The plain bindings and composite parts that the binding mask and device restriction leave
    // in effect.
    std::vector<const InputBinding*> active_bindings() const;

    InputNotification started, performed, canceled;

private:
    friend class InputActionMap;
    friend class InputActionSet;
    struct Source {
        std::size_t binding;              // index in the map's bindings
        std::vector<std::size_t> parts;   // composite parts
    };
    struct Reading {
        InputValue value;
        float magnitude = 0;
        std::string control;
    };
    void add_source(std::size_t binding_index);
    void add_part(std::size_t binding_index);
    Reading evaluate(const InputSystem& input) const;
    Reading evaluate_composite(const InputSystem& input, const Source& source) const;
    InputValue rest_value() const;
    // Follows the controls; returns false when the action set was destroyed by a listener.
    bool update(const InputSystem& input);
    bool notify(InputNotification& which, InputActionPhase phase);
    std::uint64_t frame() const;

    InputActionMap& map_;
    InputActionDefinition def_;
    std::vector<InputProcessor> processors_;
    std::vector<Source> sources_;
    bool enabled_ = false;
    bool suppressed_ = false;  // held at enable time, without the initial-state check
    InputActionPhase phase_ = InputActionPhase::disabled;
    InputValue value_;
    std::string control_;
    bool pressed_ = false;
    std::uint64_t pressed_frame_ = 0, released_frame_ = 0, performed_frame_ = 0;
};

// ---- maps -------------------------------------------------------------------------------------

class InputActionMap {
public:
    InputActionMap(InputActionSet& set, InputActionMapDefinition definition);
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionSet& set() const { return set_; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    const std::vector<InputBinding>& bindings() const { return bindings_; }

    // By name (case-insensitive) or id; throws InputError when missing and asked to.
    InputAction* find_action(std::string_view name_or_id, bool throw_if_not_found = false) const;

    void enable();
    void disable();
    // Whether any of its actions is enabled.
    bool enabled() const;

    // Whether the binding at this index is in effect under the set's mask and device restriction.
    bool binding_active(std::size_t index) const;

private:
    friend class InputAction;
    friend class InputActionSet;
    void refresh_activity() const;

    InputActionSet& set_;
    std::string name_, id_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputBinding> bindings_;
    std::vector<std::vector<InputProcessor>> processors_;  // per binding
    mutable std::vector<char> active_;
    mutable std::uint64_t active_revision_ = ~std::uint64_t{0};
};

// ---- sets ---------------------------------------------------------------------------------------

class InputActionSet {
public:
    explicit InputActionSet(InputActionSetDefinition definition);
    explicit InputActionSet(const InputActionAsset& asset) : InputActionSet(asset.definition()) {}
    // Throws InputError for a malformed document.
    static std::unique_ptr<InputActionSet> from_json(std::string_view json_text, std::string_view source = "input actions");
    ~InputActionSet();
    InputActionSet(const InputActionSet&) = delete;
    InputActionSet& operator=(const InputActionSet&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return maps_; }
    InputActionMap* find_action_map(std::string_view name_or_id, bool throw_if_not_found = false) const;
    // "Map/Action", an action name (the first map that has it wins) or an id ("{…}" or bare).
    InputAction* find_action(std::string_view name_or_id, bool throw_if_not_found = false) const;
    bool contains(const InputAction* action) const;
    // Every action, map by map, in document order.
    std::vector<InputAction*> actions() const;

    // Enabling an action attaches the set to the current engine's input system (unless it is
    // attached already), which then updates it after every device event.
    void enable();
    void disable();
    bool enabled() const;  // any action enabled

    // Only bindings that pass the mask are in effect (composites keep the parts that pass).
    const std::optional<InputBinding>& binding_mask() const { return mask_; }
    void set_binding_mask(std::optional<InputBinding> mask);
    // When set, bindings read only these devices.
    const std::optional<std::vector<InputDevice>>& devices() const { return devices_; }
    void set_devices(std::optional<std::vector<InputDevice>> devices);

    const std::vector<InputControlScheme>& control_schemes() const { return schemes_; }
    // Index in control_schemes(), or -1.
    int find_control_scheme_index(std::string_view name) const;
    // How many times a scheme has been looked up by name (for callers that cache indexes).
    int scheme_lookups() const { return scheme_lookups_; }

    // Every binding, map by map, in document order.
    std::vector<const InputBinding*> bindings() const;
    // Index in bindings() of the first binding that the mask matches, and its action; -1 and
    // null when none does.
    int find_binding(const InputBinding& mask, InputAction*& action) const;

    // Follows the devices for every enabled action (the input system calls it).
    void update(const InputSystem& input);
    InputSystem* system() const { return system_; }

private:
    friend class InputSystem;
    friend class InputAction;
    friend class InputActionMap;
    friend class InputNotification;
    void action_enabled();  // attaches to the current engine's input system

    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
    std::optional<InputBinding> mask_;
    std::optional<std::vector<InputDevice>> devices_;
    std::uint64_t revision_ = 0;  // grows when the mask or device restriction changes
    mutable int scheme_lookups_ = 0;
    InputSystem* system_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::input
