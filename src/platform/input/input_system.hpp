// The input system: one per engine (InputSystem::of(engine)). It owns the devices, takes their
// events from the window, the headless runner and scenario files, and applies them in the input
// phase at the start of each frame, in the order they came. Everything "this frame" (keys that
// went down, mouse movement, touch phases, action notifications) belongs to the frame whose input
// phase applied it.
//
// Sections: device feed · state this frame · named axes and virtual axes · pointer · internals.
//
// Feeding from a window (all calls queue; none has an effect before the next input phase):
//   key_down("a") / key_up("LeftShift")              key names as in keyboard.hpp
//   mouse_moved({x, y}) or mouse_moved_by({dx, dy})  pixels, origin bottom left, y up
//   mouse_button(MouseButton::left, true)            mouse_wheel({0, 1})  (y > 0: away)
//   touch_began(finger, {x, y}) / touch_moved / touch_ended / touch_canceled(finger)
//   gamepad_connected(id) / gamepad_disconnected(id)
//   gamepad_button(id, "buttonSouth", true)          names as in devices.hpp
//   gamepad_stick(id, "leftStick", {x, y})           raw, y up, -1…1 per axis
//   gamepad_trigger(id, "leftTrigger", 0.7f)         0…1
// A touch that begins and ends between two frames is reported as began in one frame and ended
// in the next, so every touch is seen at least once.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/axes.hpp"
#include "platform/input/devices.hpp"
#include "platform/input/input_mode.hpp"
#include "platform/input/keyboard.hpp"
#include "platform/runtime/engine_system.hpp"

namespace platform {
class Engine;
}

namespace platform::input {

class InputActionSet;
class PlayerInput;

class InputSystem : public EngineSystem {
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem& of(Engine& engine);
    Engine& engine() const { return engine_; }

    // ---- device feed ----------------------------------------------------------------------
    void key_down(std::string_view key);
    void key_up(std::string_view key);
    void all_keys_up();
    // Lets go of everything: keys, mouse buttons, fingers (canceled), gamepad buttons, sticks and
    // triggers. For the window losing focus.
    void release_everything();
    void mouse_moved(Vec2 position);                 // the movement is the change of position
    void mouse_moved(Vec2 position, Vec2 delta);     // position and movement as the window saw them
    void mouse_moved_by(Vec2 delta);                 // relative movement only (pointer locked)
    void mouse_button(MouseButton button, bool down);
    void mouse_wheel(Vec2 scroll);
    void touch_began(int finger_id, Vec2 position);
    void touch_moved(int finger_id, Vec2 position);
    void touch_ended(int finger_id, Vec2 position);
    void touch_canceled(int finger_id);
    void gamepad_connected(int id);
    void gamepad_disconnected(int id);
    // Unknown button, stick or trigger names are logged and ignored. Feeding an id that is not
    // connected connects it.
    void gamepad_button(int id, std::string_view button, bool down);
    void gamepad_stick(int id, std::string_view stick, Vec2 value);  // "leftStick", "rightStick"
    void gamepad_trigger(int id, std::string_view trigger, float value);  // "leftTrigger", "rightTrigger"

    // On-screen controls that stand in for a device control (an on-screen stick as the left
    // stick, a button as a trigger or key): the value reaches that control as if the device had
    // sent it, through the same queue. Paths: "<Gamepad>/leftStick" and "rightStick" (vector),
    // "<Gamepad>/leftTrigger" and "rightTrigger" (0…1), "<Gamepad>/<button>", "<Keyboard>/<key>",
    // "<Mouse>/leftButton" (buttons: pressed from 0.5). Gamepad controls go to the on-screen pad,
    // a gamepad with id `on_screen_gamepad`. Unsupported paths are logged; returns false.
    static constexpr int on_screen_gamepad = -1;
    bool send_control_value(std::string_view path, float value);
    bool send_control_value(std::string_view path, Vec2 value);

    // Keyboard and mouse count as present unless told otherwise (a phone has neither); a
    // touchscreen is present once told so or once a touch arrives; a gamepad while connected.
    // Control schemes and the player-input component's scheme choice go by presence.
    void set_device_present(DeviceKind kind, bool present);
    bool device_present(DeviceKind kind) const;
    std::vector<InputDevice> devices() const;  // the present devices

    // ---- state this frame -----------------------------------------------------------------
    Keyboard& keyboard() { return keyboard_; }
    const Keyboard& keyboard() const { return keyboard_; }
    bool get_key(std::string_view key) const { return keyboard_.is_down(key); }
    bool get_key_down(std::string_view key) const { return keyboard_.went_down(key); }
    bool get_key_up(std::string_view key) const { return keyboard_.went_up(key); }

    const MouseState& mouse() const { return mouse_; }
    Vec2 mouse_position() const { return mouse_.position; }
    bool get_mouse_button(MouseButton b) const { return mouse_.is_down(b); }
    bool get_mouse_button_down(MouseButton b) const { return mouse_.went_down(b); }
    bool get_mouse_button_up(MouseButton b) const { return mouse_.went_up(b); }

    // Fingers on the screen this frame, in the order they touched down (ended ones included for
    // the frame in which they ended).
    const std::vector<Touch>& touches() const { return touches_; }
    int touch_count() const { return int(touches_.size()); }
    const Touch& get_touch(int index) const;  // throws std::out_of_range

    const std::vector<GamepadState>& gamepads() const { return gamepads_; }
    const GamepadState* gamepad(int id) const;

    // ---- named axes and virtual axes ------------------------------------------------------
    // A named axis ("Horizontal", "Vertical", "Mouse X", "Mouse Y", …; see axes.hpp), smoothed.
    // While a virtual axis of that name is active, its value is returned instead. An unknown
    // name logs one warning and reads 0.
    float get_axis(std::string_view name) const;
    // The same without smoothing: keys give -1, 0 or 1.
    float get_axis_raw(std::string_view name) const;
    NamedAxes& axes() { return axes_; }
    const NamedAxes& axes() const { return axes_; }

    // Virtual axes (VirtualInput, virtual_input.hpp, is the front door). Setting one makes it
    // active; values hold until set again and take effect at once, not at the next frame. A
    // scene unload clears them all (the new scene's controls feed their own).
    void set_virtual_axis(std::string_view name, float value);
    void register_virtual_axis(std::string_view name);
    void unregister_virtual_axis(std::string_view name);
    bool virtual_axis_active(std::string_view name) const;
    std::optional<float> virtual_axis(std::string_view name) const;

    // ---- pointer ----------------------------------------------------------------------------
    // Requests for the window: a locked pointer is hidden, held in the window and reports
    // relative movement (feed it with mouse_moved_by).
    // Locking forgets where the pointer was: a locked pointer points at nothing until it is free
    // and moves again.
    void set_cursor_locked(bool locked);
    bool cursor_locked() const { return cursor_locked_; }
    void set_cursor_visible(bool visible) { cursor_visible_ = visible; }
    bool cursor_visible() const { return cursor_visible_ && !cursor_locked_; }
    // A mouse press that lands on the UI is the UI's alone. The UI tells which screen points it
    // covers; a press of any mouse button there (while the pointer's position is known), and the
    // release that ends it, never reach the mouse's buttons, so no action bound to them fires.
    using PointerClaim = std::function<bool(Vec2 screen_position)>;
    void set_pointer_claim(PointerClaim claim) { pointer_claim_ = std::move(claim); }

    // ---- input mode ---------------------------------------------------------------------------
    // The kind of device the player uses now (input_mode.hpp): the last one that gave real input,
    // or the runtime platform's own before any. On-screen controls standing in for a device and
    // scenario clicks do not choose a mode.
    InputMode input_mode() const;
    // The kind of the last device that gave real input, if any did (a keyboard and a mouse share
    // one mode; this tells them apart).
    std::optional<DeviceKind> last_device() const { return mode_tracker_.last_device(); }

    // ---- internals --------------------------------------------------------------------------
    void on_input() override;
    void on_scene_unloading() override;
    // Frame counter of input phases; actions stamp their "this frame" notes with it.
    std::uint64_t input_frame() const { return input_frame_; }
    double now() const;

    // Live action sets that have enabled actions; they are updated after every applied event.
    void attach(InputActionSet& set);
    void detach(InputActionSet& set);
    // Enabled player-input components, told about actuated devices for scheme switching.
    void add_player(PlayerInput& player);
    void remove_player(PlayerInput& player);

private:
    enum class EventKind {
        key, all_keys_up, release_everything, mouse_move, mouse_move_by, mouse_button, mouse_wheel, touch_began, touch_moved,
        touch_ended, touch_canceled, gamepad_connected, gamepad_disconnected, gamepad_button, gamepad_stick,
        gamepad_trigger,
    };
    struct Event {
        explicit Event(EventKind k, std::string n = {}, bool d = false, int i = 0)
            : kind(k), name(std::move(n)), down(d), id(i) {}
        EventKind kind;
        std::string name;
        bool down = false;
        int id = 0;
        Vec2 position;
        Vec2 delta;
        bool has_delta = false;
        float value = 0;
        bool on_screen = false;  // fed by an on-screen control standing in for the device
    };

    void queue(Event event) {
        event.on_screen = feeding_on_screen_;
        queued_.push_back(std::move(event));
    }
    void begin_frame();
    // Applies one event; returns the device it actuated, if any.
    std::optional<InputDevice> apply(const Event& event);
    GamepadState& gamepad_slot(int id);
    Touch* find_touch(int finger_id);
    void update_actions();
    void tell_players(InputDevice device);
    void devices_changed();

    Engine& engine_;
    Keyboard keyboard_{*this};
    MouseState mouse_;
    std::vector<Touch> touches_;
    std::vector<GamepadState> gamepads_;
    bool keyboard_present_ = true, mouse_present_ = true, touchscreen_present_ = false;
    bool mouse_position_known_ = false;
    int updating_ = 0;
    std::vector<Event> queued_;
    NamedAxes axes_;
    std::map<std::string, float, std::less<>> virtual_axes_;
    bool cursor_locked_ = false, cursor_visible_ = true;
    PointerClaim pointer_claim_;
    std::array<bool, mouse_button_count> claimed_{};  // presses the UI took, until their release
    std::uint64_t input_frame_ = 0;
    std::vector<InputActionSet*> sets_;
    std::vector<PlayerInput*> players_;
    InputModeTracker mode_tracker_;
    bool feeding_on_screen_ = false;
};

}  // namespace platform::input
