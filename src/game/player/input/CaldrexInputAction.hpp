// The touch controller's input actions as a typed wrapper: builds the action set from
// data/input/CaldrexInputAction.inputactions, built into the game, and names every map and
// action. One callback object per map can be registered with SetCallbacks; each of its methods
// then hears all three phases (started, performed, canceled) of its action.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/input/input_actions.hpp"

// Owns the action set and hands out plain pointers into it, so whatever is taken from the wrapper
// is usable only while the set exists. The views returned by Player() and UI() carry just the
// wrapper's address and can be made afresh for each use. A map's listener is stored in the
// wrapper, not in the view, so all views of a map share it.
class CaldrexInputAction {
public:
    using InputAction = platform::input::InputAction;
    using InputActionMap = platform::input::InputActionMap;
    using InputActionSet = platform::input::InputActionSet;
    using InputBinding = platform::input::InputBinding;
    using InputControlScheme = platform::input::InputControlScheme;
    using InputDevice = platform::input::InputDevice;
    using CallbackContext = platform::input::CallbackContext;

    // Listener for the Player map. One press can reach the same method several times, once per
    // phase, so an implementation that should act once has to tell the phases apart. The wrapper
    // does not own it.
    struct IPlayerActions {
        virtual ~IPlayerActions() = default;
        virtual void OnMove(const CallbackContext& context) = 0;
        virtual void OnLook(const CallbackContext& context) = 0;
        virtual void OnRun(const CallbackContext& context) = 0;
    };

    // Listener for the UI map, with the same rules as IPlayerActions. The methods are all pure
    // virtual, so a class that cares about a single action still has to define the others, if only
    // with empty bodies.
    struct IUIActions {
        virtual ~IUIActions() = default;
        virtual void OnNavigate(const CallbackContext& context) = 0;
        virtual void OnSubmit(const CallbackContext& context) = 0;
        virtual void OnCancel(const CallbackContext& context) = 0;
        virtual void OnPoint(const CallbackContext& context) = 0;
        virtual void OnClick(const CallbackContext& context) = 0;
        virtual void OnScrollWheel(const CallbackContext& context) = 0;
        virtual void OnMiddleClick(const CallbackContext& context) = 0;
        virtual void OnRightClick(const CallbackContext& context) = 0;
        virtual void OnTrackedDevicePosition(const CallbackContext& context) = 0;
        virtual void OnTrackedDeviceOrientation(const CallbackContext& context) = 0;
    };

    // The "Player" map; holds only the wrapper.
    struct PlayerActions {
        explicit PlayerActions(CaldrexInputAction& wrapper) : m_Wrapper(&wrapper) {}
        // The accessors read the wrapper's fields at each call, so a view made before Dispose
        // returns null afterwards, not a pointer to a destroyed action.
        InputAction* Move() const { return m_Wrapper->m_Player_Move; }
        InputAction* Look() const { return m_Wrapper->m_Player_Look; }
        InputAction* Run() const { return m_Wrapper->m_Player_Run; }
        InputActionMap* Get() const { return m_Wrapper->m_Player; }
        // Switches this map alone; the wrapper's own Enable and Disable act on the whole set. The
        // map must still exist, so these are not for use after Dispose.
        void Enable() { Get()->enable(); }
        void Disable() { Get()->disable(); }
        bool enabled() const { return Get()->enabled(); }
        // Lets a view be passed straight to code that takes an InputActionMap pointer.
        operator InputActionMap*() const { return Get(); }
        // Replaces the map's single listener; null just detaches the current one. A listener can
        // be registered only before Dispose, since subscribing goes through the action pointers.
        void SetCallbacks(IPlayerActions* instance);

    private:
        CaldrexInputAction* m_Wrapper;
    };

    // The "UI" map; holds only the wrapper.
    struct UIActions {
        // The wrapper is kept by address, so a view must not outlive it.
        explicit UIActions(CaldrexInputAction& wrapper) : m_Wrapper(&wrapper) {}
        InputAction* Navigate() const { return m_Wrapper->m_UI_Navigate; }
        InputAction* Submit() const { return m_Wrapper->m_UI_Submit; }
        InputAction* Cancel() const { return m_Wrapper->m_UI_Cancel; }
        InputAction* Point() const { return m_Wrapper->m_UI_Point; }
        InputAction* Click() const { return m_Wrapper->m_UI_Click; }
        InputAction* ScrollWheel() const { return m_Wrapper->m_UI_ScrollWheel; }
        InputAction* MiddleClick() const { return m_Wrapper->m_UI_MiddleClick; }
        InputAction* RightClick() const { return m_Wrapper->m_UI_RightClick; }
        InputAction* TrackedDevicePosition() const { return m_Wrapper->m_UI_TrackedDevicePosition; }
        InputAction* TrackedDeviceOrientation() const { return m_Wrapper->m_UI_TrackedDeviceOrientation; }
        InputActionMap* Get() const { return m_Wrapper->m_UI; }
        void Enable() { Get()->enable(); }
        void Disable() { Get()->disable(); }
        bool enabled() const { return Get()->enabled(); }
        operator InputActionMap*() const { return Get(); }
        // Independent of the Player map's listener: replacing one leaves the other registered.
        void SetCallbacks(IUIActions* instance);

    private:
        CaldrexInputAction* m_Wrapper;
    };

    // Throws platform::input::InputError if a map or action is missing from the document.
    CaldrexInputAction();
    ~CaldrexInputAction() { Dispose(); }
    // A copy would hold pointers into a set owned by another wrapper. Deleting the copy operations
    // also leaves the class without move operations, so the wrapper's address, which the views
    // hold, stays the same for its whole life.
    CaldrexInputAction(const CaldrexInputAction&) = delete;
    CaldrexInputAction& operator=(const CaldrexInputAction&) = delete;

    // Destroys the action set; the maps and actions are gone with it (their fields become null).
    void Dispose();

    // The document the wrapper builds its actions from.
    static const char* Json();

    // Null after Dispose. The forwarding methods below go through the set directly, so they may be
    // called only while it exists; begin() and end() read the saved list instead, which is then
    // empty.
    InputActionSet* asset() const { return asset_.get(); }
    const std::optional<InputBinding>& bindingMask() const { return asset_->binding_mask(); }
    void bindingMask(std::optional<InputBinding> mask) { asset_->set_binding_mask(std::move(mask)); }
    const std::optional<std::vector<InputDevice>>& devices() const { return asset_->devices(); }
    void devices(std::optional<std::vector<InputDevice>> list) { asset_->set_devices(std::move(list)); }
    const std::vector<InputControlScheme>& controlSchemes() const { return asset_->control_schemes(); }
    bool Contains(const InputAction* action) const { return asset_->contains(action); }
    // Asks the set for its list at each call and returns it by value, whereas begin() and end()
    // walk the list saved by the constructor.
    std::vector<InputAction*> GetEnumerator() const { return asset_->actions(); }
    std::vector<InputAction*>::const_iterator begin() const { return actions_.begin(); }
    std::vector<InputAction*>::const_iterator end() const { return actions_.end(); }
    // Acts on the whole set, so it affects the Player and UI maps together.
    void Enable() { asset_->enable(); }
    void Disable() { asset_->disable(); }
    std::vector<const InputBinding*> bindings() const { return asset_->bindings(); }
    InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const {
        return asset_->find_action(actionNameOrId, throwIfNotFound);
    }
    // The action is a reference to the caller's pointer, so the search can give back an action as
    // well as the returned number.
    int FindBinding(const InputBinding& bindingMask, InputAction*& action) const {
        return asset_->find_binding(bindingMask, action);
    }

    PlayerActions Player() { return PlayerActions(*this); }
    UIActions UI() { return UIActions(*this); }

    // These throw InputError if the set has no scheme of that name. They are not const because the
    // first successful call stores the index it found.
    const InputControlScheme& KeyboardMouseScheme();
    const InputControlScheme& GamepadScheme();
    const InputControlScheme& TouchScheme();
    const InputControlScheme& JoystickScheme();
    const InputControlScheme& XRScheme();

private:
    const InputControlScheme& Scheme(int& index, const char* name);

    // The sole owner of the maps and actions; the map and action pointers below all lead into it.
    std::unique_ptr<InputActionSet> asset_;
    std::vector<InputAction*> actions_;  // for range-for over the wrapper

    // Player
    InputActionMap* m_Player = nullptr;
    // Remembered so that the next SetCallbacks knows whose callbacks to remove. Not owned, and
    // null while no listener is registered.
    IPlayerActions* m_PlayerActionsCallbackInterface = nullptr;
    InputAction* m_Player_Move = nullptr;
    InputAction* m_Player_Look = nullptr;
    InputAction* m_Player_Run = nullptr;
    // UI
    InputActionMap* m_UI = nullptr;
    IUIActions* m_UIActionsCallbackInterface = nullptr;
    InputAction* m_UI_Navigate = nullptr;
    InputAction* m_UI_Submit = nullptr;
    InputAction* m_UI_Cancel = nullptr;
    InputAction* m_UI_Point = nullptr;
    InputAction* m_UI_Click = nullptr;
    InputAction* m_UI_ScrollWheel = nullptr;
    InputAction* m_UI_MiddleClick = nullptr;
    InputAction* m_UI_RightClick = nullptr;
    InputAction* m_UI_TrackedDevicePosition = nullptr;
    InputAction* m_UI_TrackedDeviceOrientation = nullptr;

    // Positions in the set's list of control schemes, each filled in by the first call of its
    // accessor; -1 means not looked up yet.
    std::int32_t m_KeyboardMouseSchemeIndex = -1;
    std::int32_t m_GamepadSchemeIndex = -1;
    std::int32_t m_TouchSchemeIndex = -1;
    std::int32_t m_JoystickSchemeIndex = -1;
    std::int32_t m_XRSchemeIndex = -1;
};
