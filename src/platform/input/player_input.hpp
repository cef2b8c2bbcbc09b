// The player-input component ("PlayerInput"): gives one scene object its own live copy of an
// input-action asset and turns the actions into named messages to that object.
//
// Scene fields: "actions" (asset path, e.g. "input/CaldrexInputAction.inputactions"),
// "default_scheme" (control scheme to start with; empty: the first scheme whose required devices
// are present), "default_map" (the one map to enable; empty: all maps),
// "never_auto_switch_schemes" (keep the current scheme whatever device is used),
// "notification_behavior" ("SendMessages", "BroadcastMessages" to the object's hierarchy, "None").
//
// Messages: every time an action is performed or canceled, "On" + the action's name (spaces
// removed) goes to the object with the action's value, required by nobody:
//   Vector2 actions → Vec2;  Vector3 → Vec3;  Quaternion → Vec4 (x, y, z, w);
//   Axis / Analog → double;  Button actions and Button-type values → bool (pressed);
//   no expected type → by the control (bool for buttons, double for axes, Vec2 for vectors).
// Canceled sends the resting value ((0, 0), 0 or false), so a receiver that stores the value
// always holds the current one. A scheme change sends "OnControlsChanged" with no argument.
//
// Control schemes: the current scheme's binding group becomes the binding mask and its listed
// device kinds the device restriction. Unless switching is forbidden, using a device that the
// current scheme does not list switches to the first scheme that lists it, whose required devices
// are present and that binds something on it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/input/action_asset.hpp"
#include "platform/input/input_actions.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/value.hpp"

namespace platform::input {

enum class PlayerNotifications { send_messages, broadcast_messages, none };

class PlayerInput : public Component {
public:
    std::shared_ptr<const InputActionAsset> actions_asset;  // scene field "actions"
    std::string default_scheme;
    std::string default_map;
    bool never_auto_switch_schemes = false;
    PlayerNotifications notification_behavior = PlayerNotifications::send_messages;

    void awake() override;
    void on_enable() override;
    void on_disable() override;

    // The live actions, built from the asset on first use; null without an asset.
    InputActionSet* actions();
    // Replaces the asset (and the live actions built from it).
    void set_actions_asset(std::shared_ptr<const InputActionAsset> asset);
    // An action of the live set by name or id; throws InputError when missing.
    InputAction& find_action(std::string_view name_or_id);

    // Empty while no scheme applies.
    const std::string& current_control_scheme() const { return scheme_; }
    // False (and a warning) for an unknown scheme.
    bool switch_current_control_scheme(std::string_view name);
    InputActionMap* current_action_map() const { return current_map_; }
    // Disables the current map (or all maps) and enables this one; throws InputError when missing.
    void switch_current_action_map(std::string_view name);

    bool input_is_active() const { return set_ && set_->enabled(); }
    void activate_input();
    void deactivate_input();

    // Reflection helpers (the message names "SwitchCurrentControlScheme" and so on take text).
    void switch_scheme_by_name(std::string name) { switch_current_control_scheme(name); }
    void switch_map_by_name(std::string name) { switch_current_action_map(name); }

    // The input system tells the component about used and changed devices.
    void device_actuated(InputDevice device);
    void devices_changed();

    // The message value for an action's value.
    static Value message_value(const InputAction& action, const InputValue& value);

private:
    void build();
    void choose_scheme();
    void apply_scheme(int index, bool announce);
    void send(const CallbackContext& context);

    std::unique_ptr<InputActionSet> set_;
    std::shared_ptr<const InputActionAsset> built_from_;
    std::string scheme_;
    int scheme_index_ = -1;
    InputActionMap* current_map_ = nullptr;
};

}  // namespace platform::input
