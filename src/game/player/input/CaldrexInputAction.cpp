/*
 * Builds the action set from the embedded JSON text and stores pointers to its maps and actions,
 * looked up by name. The constructor does all of these lookups at once, while control schemes are
 * looked up when first asked for and their index is kept. SetCallbacks swaps the one listener of a
 * map: it removes the old object's callbacks from each action, then adds the new one's. Dispose
 * ends it all by destroying the set and clearing what pointed into it.
 */
#include "game/player/input/CaldrexInputAction.hpp"

#include <fmt/format.h>

#include "platform/input/action_asset.hpp"

namespace {
// data/input/CaldrexInputAction.inputactions, copied into the build from the asset file itself
// (src/game/CMakeLists.txt), so the wrapper and the asset cannot drift apart.
const char kJson[] = {
#include "CaldrexInputAction.inputactions.inc"
};

// Subscribes or unsubscribes one callback object's method to all three phases of an action.
template <class Instance>
void Subscribe(CaldrexInputAction::InputAction* action, Instance* instance, int tag,
               void (Instance::*method)(const CaldrexInputAction::CallbackContext&)) {
    // The lambda holds the listener's plain pointer, so the listener must stay alive until
    // SetCallbacks replaces it or the set is destroyed. The instance and tag stored beside it are
    // the key for removing it later, as lambdas cannot be compared with each other.
    auto call = [instance, method](const CaldrexInputAction::CallbackContext& context) { (instance->*method)(context); };
    action->started.add(call, instance, tag);
    action->performed.add(call, instance, tag);
    action->canceled.add(call, instance, tag);
}
// The instance and tag must be the pair that Subscribe was given. Both sides pass the interface
// pointer, so the address is the same even if the listener's class has several bases.
void Unsubscribe(CaldrexInputAction::InputAction* action, const void* instance, int tag) {
    action->started.remove(instance, tag);
    action->performed.remove(instance, tag);
    action->canceled.remove(instance, tag);
}
}  // namespace

const char* CaldrexInputAction::Json() { return kJson; }

CaldrexInputAction::CaldrexInputAction() {
    asset_ = InputActionSet::from_json(kJson, "CaldrexInputAction");
    // Player
    m_Player = asset_->find_action_map("Player", true);
    // Passing true makes a missing name throw, so once the constructor has returned, none of these
    // pointers is null until Dispose.
    m_Player_Move = m_Player->find_action("Move", true);
    m_Player_Look = m_Player->find_action("Look", true);
    m_Player_Run = m_Player->find_action("Run", true);
    // UI
    m_UI = asset_->find_action_map("UI", true);
    m_UI_Navigate = m_UI->find_action("Navigate", true);
    m_UI_Submit = m_UI->find_action("Submit", true);
    m_UI_Cancel = m_UI->find_action("Cancel", true);
    m_UI_Point = m_UI->find_action("Point", true);
    m_UI_Click = m_UI->find_action("Click", true);
    m_UI_ScrollWheel = m_UI->find_action("ScrollWheel", true);
    m_UI_MiddleClick = m_UI->find_action("MiddleClick", true);
    m_UI_RightClick = m_UI->find_action("RightClick", true);
    m_UI_TrackedDevicePosition = m_UI->find_action("TrackedDevicePosition", true);
    m_UI_TrackedDeviceOrientation = m_UI->find_action("TrackedDeviceOrientation", true);
    // Kept as a member because begin() and end() are separate calls and must return iterators into
    // the same vector.
    actions_ = asset_->actions();
}

// The listeners are forgotten without being unsubscribed, since the callback lists go away with
// the actions. A second call finds everything already empty, so the destructor may follow an
// explicit Dispose.
void CaldrexInputAction::Dispose() {
    asset_.reset();
    actions_.clear();
    m_Player = nullptr;
    m_PlayerActionsCallbackInterface = nullptr;
    m_Player_Move = m_Player_Look = m_Player_Run = nullptr;
    m_UI = nullptr;
    m_UIActionsCallbackInterface = nullptr;
    m_UI_Navigate = m_UI_Submit = m_UI_Cancel = m_UI_Point = m_UI_Click = nullptr;
    m_UI_ScrollWheel = m_UI_MiddleClick = m_UI_RightClick = nullptr;
    m_UI_TrackedDevicePosition = m_UI_TrackedDeviceOrientation = nullptr;
}

// The index is a reference to one of the scheme index fields, where -1 means not looked up yet;
// storing the result there spares later calls the search by name. An index outside the list
// throws. The returned reference points into the set, so it must not be used after Dispose.
const CaldrexInputAction::InputControlScheme& CaldrexInputAction::Scheme(int& index, const char* name) {
    if (index == -1) index = asset_->find_control_scheme_index(name);
    if (index < 0 || index >= int(asset_->control_schemes().size()))
        throw platform::input::InputError(fmt::format("Cannot find control scheme '{}' in '{}'", name, asset_->name()));
    return asset_->control_schemes()[std::size_t(index)];
}

const CaldrexInputAction::InputControlScheme& CaldrexInputAction::KeyboardMouseScheme() {
    return Scheme(m_KeyboardMouseSchemeIndex, "Keyboard&Mouse");
}
const CaldrexInputAction::InputControlScheme& CaldrexInputAction::GamepadScheme() {
    return Scheme(m_GamepadSchemeIndex, "Gamepad");
}
const CaldrexInputAction::InputControlScheme& CaldrexInputAction::TouchScheme() {
    return Scheme(m_TouchSchemeIndex, "Touch");
}
const CaldrexInputAction::InputControlScheme& CaldrexInputAction::JoystickScheme() {
    return Scheme(m_JoystickSchemeIndex, "Joystick");
}
const CaldrexInputAction::InputControlScheme& CaldrexInputAction::XRScheme() { return Scheme(m_XRSchemeIndex, "XR"); }

void CaldrexInputAction::PlayerActions::SetCallbacks(IPlayerActions* instance) {
    // The old listener goes first, so registering the same object twice does not make it hear each
    // event twice. Each tag here has to match the one used for the same action below.
    if (IPlayerActions* old = m_Wrapper->m_PlayerActionsCallbackInterface) {
        Unsubscribe(Move(), old, 0);
        Unsubscribe(Look(), old, 1);
        Unsubscribe(Run(), old, 2);
    }
    m_Wrapper->m_PlayerActionsCallbackInterface = instance;
    if (instance) {
        Subscribe(Move(), instance, 0, &IPlayerActions::OnMove);
        Subscribe(Look(), instance, 1, &IPlayerActions::OnLook);
        Subscribe(Run(), instance, 2, &IPlayerActions::OnRun);
    }
}

// The tags start from 0 again, which cannot clash with the Player map's, because each action has
// its own callback lists.
void CaldrexInputAction::UIActions::SetCallbacks(IUIActions* instance) {
    if (IUIActions* old = m_Wrapper->m_UIActionsCallbackInterface) {
        Unsubscribe(Navigate(), old, 0);
        Unsubscribe(Submit(), old, 1);
        Unsubscribe(Cancel(), old, 2);
        Unsubscribe(Point(), old, 3);
        Unsubscribe(Click(), old, 4);
        Unsubscribe(ScrollWheel(), old, 5);
        Unsubscribe(MiddleClick(), old, 6);
        Unsubscribe(RightClick(), old, 7);
        Unsubscribe(TrackedDevicePosition(), old, 8);
        Unsubscribe(TrackedDeviceOrientation(), old, 9);
    }
    m_Wrapper->m_UIActionsCallbackInterface = instance;
    // With null, the old listener has been removed and the map is left with none.
    if (instance) {
        Subscribe(Navigate(), instance, 0, &IUIActions::OnNavigate);
        Subscribe(Submit(), instance, 1, &IUIActions::OnSubmit);
        Subscribe(Cancel(), instance, 2, &IUIActions::OnCancel);
        Subscribe(Point(), instance, 3, &IUIActions::OnPoint);
        Subscribe(Click(), instance, 4, &IUIActions::OnClick);
        Subscribe(ScrollWheel(), instance, 5, &IUIActions::OnScrollWheel);
        Subscribe(MiddleClick(), instance, 6, &IUIActions::OnMiddleClick);
        Subscribe(RightClick(), instance, 7, &IUIActions::OnRightClick);
        Subscribe(TrackedDevicePosition(), instance, 8, &IUIActions::OnTrackedDevicePosition);
        Subscribe(TrackedDeviceOrientation(), instance, 9, &IUIActions::OnTrackedDeviceOrientation);
    }
}
