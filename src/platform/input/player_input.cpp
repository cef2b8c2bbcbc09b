/*
 * Runs an action set for one game object: it builds the set from an asset, narrows it to a control
 * scheme's bindings and devices, and turns performed and canceled actions into messages on the
 * object. Entry points such as find_action and activate_input go through actions(), which rebuilds
 * the set when the asset has changed. Enabling registers with the input system, settles the scheme
 * and then activates the input. Afterwards devices_changed refreshes the scheme's devices, and
 * device_actuated may move the player to another scheme.
 */
#include "platform/services/text.hpp"
#include "platform/input/player_input.hpp"

#include <algorithm>
#include <cctype>

#include "platform/input/controls.hpp"
#include "platform/input/input_system.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace platform::input {

namespace {
// The fallback when neither the action's declared control type nor its own type settles the
// argument. A rotation travels as a Vec4 in the order x, y, z, w, and a value of no kind as an
// empty Value.
Value by_kind(const InputValue& v) {
    switch (v.kind) {
        case InputValueKind::button: return v.is_pressed();
        case InputValueKind::axis: return double(v.as_float());
        case InputValueKind::vector2: return v.as_vec2();
        case InputValueKind::vector3: return v.as_vec3();
        case InputValueKind::quaternion: return Vec4{v.data.x, v.data.y, v.data.z, v.data.w};
        case InputValueKind::none: return Value{};
    }
    return Value{};
}
}  // namespace

// The declared control type comes first, whatever kind of value arrives, so a handler gets the
// same argument type each time. With "Axis" declared, a vector (3, 4) is sent as 5.0; with
// "Button" it is sent as true, because its length reaches the press point.
Value PlayerInput::message_value(const InputAction& action, const InputValue& value) {
    std::string type = lower_case(action.expected_control_type());
    if (type == "vector2" || type == "stick" || type == "dpad") return value.as_vec2();
    if (type == "vector3") return value.as_vec3();
    if (type == "quaternion") {
        Quat q = value.as_quat();
        return Vec4{q.x, q.y, q.z, q.w};
    }
    if (type == "axis" || type == "analog" || type == "integer") return double(value.as_float());
    if (type == "button" || type == "key" || action.type() == InputActionType::button) return value.is_pressed();
    return by_kind(value);
}

void PlayerInput::build() {
    // While the asset stays the same the set is kept, along with its enabled maps and the pointers
    // handed out into it, so this can be called freely.
    if (set_ && built_from_ == actions_asset) return;
    if (set_) set_->disable();
    set_.reset();
    // The current map belongs to the set just destroyed, so the pointer must go with it.
    current_map_ = nullptr;
    built_from_ = actions_asset;
    if (!actions_asset) return;
    set_ = std::make_unique<InputActionSet>(*actions_asset);
    for (InputAction* action : set_->actions()) {
        action->performed.add([this](const CallbackContext& c) { send(c); }, this);
        action->canceled.add([this](const CallbackContext& c) { send(c); }, this);
    }
    // The index counted into the former set's schemes; -1 marks that none has been chosen for this
    // one.
    scheme_.clear();
    scheme_index_ = -1;
}

InputActionSet* PlayerInput::actions() {
    build();
    return set_.get();
}

void PlayerInput::set_actions_asset(std::shared_ptr<const InputActionAsset> asset) {
    // Noted before build(), which disables and discards the old set.
    bool was_active = input_is_active();
    actions_asset = std::move(asset);
    build();
    // An enabled component whose input was not active, for instance because it had no asset,
    // starts here as well.
    if (was_active || is_active_and_enabled()) {
        choose_scheme();
        activate_input();
    }
}

InputAction& PlayerInput::find_action(std::string_view name_or_id) {
    if (!actions()) throw InputError(fmt::format("PlayerInput on '{}' has no actions", game_object().path()));
    return *set_->find_action(name_or_id, true);
}

void PlayerInput::send(const CallbackContext& context) {
    if (notification_behavior == PlayerNotifications::none) return;
    // Spaces are dropped to form a method name: the action "Move Camera" calls "OnMoveCamera".
    std::string name = "On";
    for (char c : context.action->name())
        if (c != ' ') name += c;
    Value argument = message_value(*context.action, context.value);
    if (notification_behavior == PlayerNotifications::broadcast_messages)
        engine().broadcast_message(game_object(), name, argument, false);
    else
        engine().send_message(game_object(), name, argument, false);
}

void PlayerInput::awake() { build(); }

void PlayerInput::on_enable() {
    if (!actions()) {
        log::warning("PlayerInput on '{}' has no actions", game_object().path());
        return;
    }
    InputSystem::of(engine()).add_player(*this);
    // A component enabled again keeps its scheme. Applying it once more fetches the device list
    // anew, since the component was not registered for device changes while disabled.
    if (scheme_index_ < 0) choose_scheme();
    else apply_scheme(scheme_index_, false);
    activate_input();
}

void PlayerInput::on_disable() {
    if (auto* input = engine().find_system<InputSystem>()) input->remove_player(*this);
    // The set, current map and scheme survive, so enabling again resumes with them.
    deactivate_input();
}

void PlayerInput::activate_input() {
    if (!actions()) return;
    InputSystem::of(engine()).attach(*set_);  // this object's engine, whichever is current
    // The default map is looked up just while no map is current, so one picked by
    // switch_current_action_map is still in force after disabling and enabling.
    if (!current_map_ && !default_map.empty()) {
        current_map_ = set_->find_action_map(default_map);
        if (!current_map_)
            log::error("PlayerInput on '{}': no action map '{}' in '{}'", game_object().path(), default_map, set_->name());
    }
    // With no current map, the whole set is enabled if no default was named. A default name that
    // was not found enables nothing here.
    if (current_map_) current_map_->enable();
    else if (default_map.empty()) set_->enable();
}

void PlayerInput::deactivate_input() {
    if (set_) set_->disable();
}

void PlayerInput::switch_current_action_map(std::string_view name) {
    if (!actions()) throw InputError(fmt::format("PlayerInput on '{}' has no actions", game_object().path()));
    InputActionMap* map = set_->find_action_map(name, true);
    // Noted before the whole set is disabled, so that the new map takes over if input was running.
    // Otherwise the map is just remembered for the next activate_input.
    bool active = input_is_active();
    set_->disable();
    current_map_ = map;
    if (active || is_active_and_enabled()) map->enable();
}

// A default scheme found by name wins without a check that its devices are present. Failing that,
// the first scheme in the set's order that the present devices satisfy is applied; if there is
// none, scheme_index_ stays as it was.
void PlayerInput::choose_scheme() {
    if (!set_) return;
    const auto& schemes = set_->control_schemes();
    if (schemes.empty()) return;
    if (!default_scheme.empty()) {
        int index = set_->find_control_scheme_index(default_scheme);
        if (index >= 0) return apply_scheme(index, false);
        log::warning("PlayerInput on '{}': no control scheme '{}' in '{}'", game_object().path(), default_scheme,
                     set_->name());
    }
    auto* input = engine().find_system<InputSystem>();
    if (!input) return;
    for (std::size_t i = 0; i < schemes.size(); ++i)
        if (schemes[i].satisfied_by([&](DeviceKind k) { return input->device_present(k); }))
            return apply_scheme(int(i), false);
}

void PlayerInput::apply_scheme(int index, bool announce) {
    if (!set_ || index < 0 || index >= int(set_->control_schemes().size())) return;
    const InputControlScheme& scheme = set_->control_schemes()[std::size_t(index)];
    // Compared before the index is overwritten. Applying the current scheme again still renews the
    // mask and devices below, but sends no "OnControlsChanged".
    bool changed = scheme_index_ != index;
    scheme_index_ = index;
    scheme_ = scheme.name;
    InputBinding mask = InputBinding::mask_by_group(scheme.binding_group);
    set_->set_binding_mask(mask);
    // The scheme's devices, plus any device that a binding of the scheme's group names: a binding
    // listed in two groups ("Gamepad;Keyboard&Mouse") stays live under either scheme, and it can
    // only be read from its own device.
    std::vector<DeviceKind> kinds;
    for (const InputBinding* b : set_->bindings())
        if (!b->is_composite && mask.matches(*b))
            if (auto kind = path_device(b->path)) kinds.push_back(*kind);
    std::vector<InputDevice> devices;
    if (auto* input = engine().find_system<InputSystem>())
        for (const auto& d : input->devices())
            if (scheme.lists(d.kind) || std::find(kinds.begin(), kinds.end(), d.kind) != kinds.end())
                devices.push_back(d);
    // This list is a snapshot of the devices present now, which is why devices_changed has to
    // apply the scheme again.
    set_->set_devices(std::move(devices));
    if (changed && announce) {
        log::debug("PlayerInput on '{}' switched to control scheme '{}'", game_object().path(), scheme_);
        engine().send_message(game_object(), "OnControlsChanged", {}, false);
    }
}

bool PlayerInput::switch_current_control_scheme(std::string_view name) {
    if (!actions()) return false;
    int index = set_->find_control_scheme_index(name);
    if (index < 0) {
        log::warning("PlayerInput on '{}': no control scheme '{}' in '{}'", game_object().path(), name, set_->name());
        return false;
    }
    // Returns true even if this scheme was already in use; the message goes out just on a real
    // change.
    apply_scheme(index, true);
    return true;
}

void PlayerInput::devices_changed() {
    if (!set_) return;
    // The current scheme is kept even if its devices are no longer all present. Without one the
    // choice is tried again, as a new device may now satisfy a scheme.
    if (scheme_index_ >= 0) apply_scheme(scheme_index_, false);
    else choose_scheme();
}

void PlayerInput::device_actuated(InputDevice device) {
    if (never_auto_switch_schemes || !input_is_active()) return;
    const auto& schemes = set_->control_schemes();
    // The current scheme has precedence: a device it lists causes no switch, even if an earlier
    // scheme lists it too.
    if (scheme_index_ >= 0 && schemes[std::size_t(scheme_index_)].lists(device.kind)) return;
    auto* input = engine().find_system<InputSystem>();
    if (!input) return;
    auto bindings = set_->bindings();
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        const InputControlScheme& s = schemes[i];
        if (!s.lists(device.kind) || !s.satisfied_by([&](DeviceKind k) { return input->device_present(k); })) continue;
        InputBinding mask = InputBinding::mask_by_group(s.binding_group);
        // Listing the device is not enough: the scheme's group must also hold a binding that this
        // kind of device may serve, or the switch would leave the player's device without effect.
        bool binds = std::any_of(bindings.begin(), bindings.end(), [&](const InputBinding* b) {
            return !b->is_composite && mask.matches(*b) && path_may_use(b->path, device.kind);
        });
        // The first fitting scheme in the set's order wins, and the object is told. If none fits,
        // the current scheme stays.
        if (binds) return apply_scheme(int(i), true);
    }
}

}  // namespace platform::input

using platform::input::PlayerInput;
using platform::input::PlayerNotifications;

// Makes the settings and four methods reachable by name. The asset is published as "actions",
// although the member is actions_asset.
AXESTORM_REGISTER_TYPE_NAMED(PlayerInput, "PlayerInput") {
    platform::register_enum<PlayerNotifications>("PlayerNotifications",
                                                 {{"SendMessages", PlayerNotifications::send_messages},
                                                  {"BroadcastMessages", PlayerNotifications::broadcast_messages},
                                                  {"None", PlayerNotifications::none}});
    type.field("actions", &PlayerInput::actions_asset)
        .field("default_scheme", &PlayerInput::default_scheme)
        .field("default_map", &PlayerInput::default_map)
        .field("never_auto_switch_schemes", &PlayerInput::never_auto_switch_schemes)
        .field("notification_behavior", &PlayerInput::notification_behavior)
        .method("ActivateInput", &PlayerInput::activate_input)
        .method("DeactivateInput", &PlayerInput::deactivate_input)
        .method("SwitchCurrentControlScheme", &PlayerInput::switch_scheme_by_name)
        .method("SwitchCurrentActionMap", &PlayerInput::switch_map_by_name);
}
