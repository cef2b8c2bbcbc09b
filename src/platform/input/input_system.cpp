/*
 * Takes in device events as they arrive and applies them in order once per frame, in on_input.
 * That pass first clears the per-frame state, then puts each event through apply and updates the
 * attached action sets after it, so that several changes within one frame reach the actions one by
 * one. The device that apply reports as really used goes to the mode tracker and to the players,
 * and the axes are updated last. Action sets and players are held as plain pointers and may come
 * and go during these loops, which is why the loops re-check their lists.
 */
#include "platform/services/text.hpp"
#include "platform/input/input_system.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/input/input_actions.hpp"
#include "platform/input/player_input.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/services/log.hpp"

namespace platform::input {

namespace {
}  // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) {}

// Sets keep a pointer back to this system, so it is cleared here before it can dangle. Entries can
// be null because detach only blanks them while an update is running.
InputSystem::~InputSystem() {
    for (InputActionSet* set : sets_)
        if (set) set->system_ = nullptr;
}

InputSystem& InputSystem::of(Engine& engine) { return engine.system<InputSystem>(); }

double InputSystem::now() const { return engine_.time().real_time(); }

// ---- device feed ----------------------------------------------------------------------------------

void InputSystem::key_down(std::string_view key) { queue(Event(EventKind::key, normalise_key(key), true)); }
// The name is normalised here as in key_down, so that a release finds the key its press recorded
// whatever spelling the caller used.
void InputSystem::key_up(std::string_view key) { queue(Event(EventKind::key, normalise_key(key), false)); }
void InputSystem::all_keys_up() { queue(Event(EventKind::all_keys_up)); }
// Goes further than all_keys_up: it also lets go of mouse buttons, touches and pad controls, and
// drops the UI's claims on buttons.
void InputSystem::release_everything() { queue(Event(EventKind::release_everything)); }

void InputSystem::mouse_moved(Vec2 position) {
    Event e{EventKind::mouse_move};
    e.position = position;
    queue(std::move(e));
}
// The given delta replaces the one apply would work out from positions, even when it is zero. A
// window can thus report a moving pointer that causes no look movement.
void InputSystem::mouse_moved(Vec2 position, Vec2 delta) {
    Event e{EventKind::mouse_move};
    e.position = position;
    e.delta = delta;
    e.has_delta = true;
    queue(std::move(e));
}
// For movement without a position: only the delta grows and the stored pointer position stays
// where it was.
void InputSystem::mouse_moved_by(Vec2 delta) {
    Event e{EventKind::mouse_move_by};
    e.delta = delta;
    queue(std::move(e));
}
void InputSystem::mouse_button(MouseButton button, bool down) {
    Event e{EventKind::mouse_button};
    e.id = int(button);
    e.down = down;
    queue(std::move(e));
}
void InputSystem::mouse_wheel(Vec2 scroll) {
    Event e{EventKind::mouse_wheel};
    e.delta = scroll;
    queue(std::move(e));
}

void InputSystem::touch_began(int finger_id, Vec2 position) {
    Event e{EventKind::touch_began};
    e.id = finger_id;
    e.position = position;
    queue(std::move(e));
}
void InputSystem::touch_moved(int finger_id, Vec2 position) {
    Event e{EventKind::touch_moved};
    e.id = finger_id;
    e.position = position;
    queue(std::move(e));
}
void InputSystem::touch_ended(int finger_id, Vec2 position) {
    Event e{EventKind::touch_ended};
    e.id = finger_id;
    e.position = position;
    queue(std::move(e));
}
void InputSystem::touch_canceled(int finger_id) {
    Event e{EventKind::touch_canceled};
    e.id = finger_id;
    queue(std::move(e));
}

void InputSystem::gamepad_connected(int id) {
    Event e{EventKind::gamepad_connected};
    e.id = id;
    queue(std::move(e));
}
void InputSystem::gamepad_disconnected(int id) {
    Event e{EventKind::gamepad_disconnected};
    e.id = id;
    queue(std::move(e));
}
// The name is resolved before queueing, so apply only sees known buttons. An unknown one is logged
// and dropped here, and creates no pad.
void InputSystem::gamepad_button(int id, std::string_view button, bool down) {
    std::string name = gamepad_button_name(button);
    if (name.empty()) {
        log::warning("Unknown gamepad button '{}'", button);
        return;
    }
    queue(Event(EventKind::gamepad_button, std::move(name), down, id));
}
void InputSystem::gamepad_stick(int id, std::string_view stick, Vec2 value) {
    std::string name = lower_case(stick);
    // This check matters later: apply treats every name other than "leftstick" as the right stick.
    if (name != "leftstick" && name != "rightstick") {
        log::warning("Unknown gamepad stick '{}'", stick);
        return;
    }
    Event e{EventKind::gamepad_stick, std::move(name), false, id};
    e.position = value;
    queue(std::move(e));
}
void InputSystem::gamepad_trigger(int id, std::string_view trigger, float value) {
    std::string name = lower_case(trigger);
    if (name != "lefttrigger" && name != "righttrigger") {
        log::warning("Unknown gamepad trigger '{}'", trigger);
        return;
    }
    Event e{EventKind::gamepad_trigger, std::move(name), false, id};
    // Keeps the stored trigger within 0 to 1, so a driver value of 1.2 becomes 1 and -0.1 becomes
    // 0.
    e.value = std::clamp(value, 0.0f, 1.0f);
    queue(std::move(e));
}

namespace {
// Marks what an on-screen control feeds, for as long as it feeds it.
struct OnScreenFeed {
    // Remembers the earlier flag instead of assuming false, so that a feed nested in another does
    // not end the outer one's marking. The destructor restores it on every return path.
    explicit OnScreenFeed(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~OnScreenFeed() { flag_ = was_; }
    OnScreenFeed(const OnScreenFeed&) = delete;
    OnScreenFeed& operator=(const OnScreenFeed&) = delete;
    bool& flag_;
    bool was_;
};
}  // namespace

// Splits the path at the first slash into a device layout and a control name, then feeds the
// matching device method as if hardware had sent it. Returns false, with a warning, when nothing
// matches.
bool InputSystem::send_control_value(std::string_view path, float value) {
    OnScreenFeed on_screen(feeding_on_screen_);
    auto slash = path.find('/');
    auto kind = device_kind_from_layout(path.substr(0, slash));
    // A path without a slash is taken wholly as the layout, which leaves the control name empty.
    std::string control = slash == std::string_view::npos ? std::string() : lower_case(path.substr(slash + 1));
    bool pressed = value >= default_press_point;
    if (kind == DeviceKind::gamepad) {
        // Triggers are handled first because they pass on the analogue value. Every other control
        // here is reduced to pressed or released at the press point.
        if (control == "lefttrigger" || control == "righttrigger") {
            gamepad_trigger(on_screen_gamepad, control, value);
            return true;
        }
        if (!gamepad_button_name(control).empty()) {
            gamepad_button(on_screen_gamepad, control, pressed);
            return true;
        }
    } else if (kind == DeviceKind::keyboard && is_known_key(control)) {
        pressed ? key_down(control) : key_up(control);
        return true;
    } else if (kind == DeviceKind::mouse) {
        static constexpr std::pair<std::string_view, MouseButton> buttons[] = {
            {"leftbutton", MouseButton::left}, {"rightbutton", MouseButton::right}, {"middlebutton", MouseButton::middle}};
        for (auto [name, button] : buttons)
            if (control == name) {
                mouse_button(button, pressed);
                return true;
            }
    }
    log::warning("An on-screen control cannot stand in for '{}'", path);
    return false;
}

// Only the two gamepad sticks accept a vector; any other path is refused, even one the float
// overload would take.
bool InputSystem::send_control_value(std::string_view path, Vec2 value) {
    OnScreenFeed on_screen(feeding_on_screen_);
    auto slash = path.find('/');
    auto kind = device_kind_from_layout(path.substr(0, slash));
    std::string control = slash == std::string_view::npos ? std::string() : lower_case(path.substr(slash + 1));
    if (kind == DeviceKind::gamepad && (control == "leftstick" || control == "rightstick")) {
        gamepad_stick(on_screen_gamepad, control, value);
        return true;
    }
    log::warning("An on-screen control cannot stand in for '{}' with a vector", path);
    return false;
}

// Players are told even when the flag already had this value. Kinds outside these three return
// before that, since gamepad presence follows from the list of pads.
void InputSystem::set_device_present(DeviceKind kind, bool present) {
    switch (kind) {
        case DeviceKind::keyboard: keyboard_present_ = present; break;
        case DeviceKind::mouse: mouse_present_ = present; break;
        case DeviceKind::touchscreen: touchscreen_present_ = present; break;
        default: log::warning("The presence of a {} follows its connection", layout_name(kind)); return;
    }
    devices_changed();
}

bool InputSystem::device_present(DeviceKind kind) const {
    switch (kind) {
        case DeviceKind::keyboard: return keyboard_present_;
        case DeviceKind::mouse: return mouse_present_;
        case DeviceKind::touchscreen: return touchscreen_present_;
        // The on-screen gamepad counts too once its first event has given it a slot.
        case DeviceKind::gamepad: return !gamepads_.empty();
        default: return false;
    }
}

// The order is fixed: keyboard, mouse, touchscreen, then pads in the order their slots were made.
// The single devices use id 0, and pads keep the id they were fed with.
std::vector<InputDevice> InputSystem::devices() const {
    std::vector<InputDevice> out;
    if (keyboard_present_) out.push_back({DeviceKind::keyboard, 0});
    if (mouse_present_) out.push_back({DeviceKind::mouse, 0});
    if (touchscreen_present_) out.push_back({DeviceKind::touchscreen, 0});
    for (const auto& pad : gamepads_) out.push_back({DeviceKind::gamepad, pad.id});
    return out;
}

// ---- state ------------------------------------------------------------------------------------------

const Touch& InputSystem::get_touch(int index) const {
    // The sign is tested before the cast to an unsigned type, where a negative index would become
    // huge. With two touches, 0 and 1 are valid and 2 throws.
    if (index < 0 || index >= int(touches_.size()))
        throw std::out_of_range("touch index " + std::to_string(index) + " with " + std::to_string(touches_.size()) +
                                " touches");
    return touches_[std::size_t(index)];
}

// The result points into gamepads_, so a pad connecting or disconnecting can invalidate it. Look
// it up again rather than keeping it; null means no pad has this id.
const GamepadState* InputSystem::gamepad(int id) const {
    for (const auto& pad : gamepads_)
        if (pad.id == id) return &pad;
    return nullptr;
}

float InputSystem::get_axis(std::string_view name) const {
    // A virtual axis hides a configured axis of the same name for as long as it is registered,
    // even while its value is 0.
    if (auto v = virtual_axis(name)) return *v;
    if (auto v = axes_.value(name)) return *v;
    // Being static, the set outlives any one system, so a missing name is logged once per run
    // instead of every frame. get_axis_raw has a set of its own and can log the same name once
    // more.
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(name)).second) log::warning("Input axis '{}' is not set up", name);
    return 0;
}

float InputSystem::get_axis_raw(std::string_view name) const {
    if (auto v = virtual_axis(name)) return *v;
    if (auto v = axes_.raw(name)) return *v;
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(name)).second) log::warning("Input axis '{}' is not set up", name);
    return 0;
}

// Setting an axis that was never registered creates it, which also makes it hide a configured one.
void InputSystem::set_virtual_axis(std::string_view name, float value) {
    auto it = virtual_axes_.find(name);
    if (it == virtual_axes_.end()) virtual_axes_.emplace(std::string(name), value);
    else it->second = value;
}
void InputSystem::register_virtual_axis(std::string_view name) {
    // An existing axis keeps its value, so registering twice does not reset it to 0.
    if (!virtual_axes_.count(name)) virtual_axes_.emplace(std::string(name), 0.0f);
}
// Afterwards get_axis falls back to the configured axis of this name. An unknown name is ignored.
void InputSystem::unregister_virtual_axis(std::string_view name) {
    auto it = virtual_axes_.find(name);
    if (it != virtual_axes_.end()) virtual_axes_.erase(it);
}
bool InputSystem::virtual_axis_active(std::string_view name) const { return virtual_axes_.count(name) > 0; }
std::optional<float> InputSystem::virtual_axis(std::string_view name) const {
    auto it = virtual_axes_.find(name);
    if (it == virtual_axes_.end()) return std::nullopt;
    return it->second;
}

InputMode InputSystem::input_mode() const { return mode_tracker_.mode(engine_.services().runtime_platform()); }

// ---- the input phase ----------------------------------------------------------------------------------

void InputSystem::begin_frame() {
    // From here on only what lasts a single frame is cleared. Held buttons, stick and trigger
    // positions and the pointer position carry over, because devices report changes rather than
    // repeating their state.
    keyboard_.begin_frame();
    mouse_.delta = {};
    mouse_.scroll = {};
    mouse_.pressed = {};
    mouse_.released = {};
    // Finished touches are dropped here and not when they end, so that game code has the rest of
    // that frame to see how they ended.
    std::erase_if(touches_, [](const Touch& t) { return !t.active(); });
    for (auto& t : touches_) {
        // A touch that gets no event this frame stays stationary. This also moves last frame's new
        // touches out of began, which on_input relies on to recognise touches begun in the current
        // frame.
        t.phase = TouchPhase::stationary;
        t.delta_position = {};
    }
    for (auto& pad : gamepads_) {
        pad.pressed.clear();
        pad.released.clear();
    }
}

// Any event from an unknown pad creates its slot, so a pad works even if its connection was never
// announced. The reference is into gamepads_ and holds only until that list changes.
GamepadState& InputSystem::gamepad_slot(int id) {
    for (auto& pad : gamepads_)
        if (pad.id == id) return pad;
    GamepadState pad;
    pad.id = id;
    gamepads_.push_back(std::move(pad));
    // The slot is added first, so that players asking for devices() already find the new pad.
    devices_changed();
    return gamepads_.back();
}

Touch* InputSystem::find_touch(int finger_id) {
    // The list can hold one finger id twice: a finished touch kept until the next frame and a
    // newer one. Testing active() picks the one still down.
    for (auto& t : touches_)
        if (t.finger_id == finger_id && t.active()) return &t;
    return nullptr;
}

// Changes the device state for one event and returns the device only when the event counts as real
// use. Releases, resting sticks and repeated presses return nothing, so they change neither the
// input mode nor the players' device. Keyboard and mouse state is updated even while the device is
// marked absent; only the report is withheld.
std::optional<InputDevice> InputSystem::apply(const Event& e) {
    const InputDevice keyboard{DeviceKind::keyboard, 0}, mouse{DeviceKind::mouse, 0}, screen{DeviceKind::touchscreen, 0};
    switch (e.kind) {
        case EventKind::key:
            if (keyboard_.apply(e.name, e.down) && e.down && keyboard_present_) return keyboard;
            return std::nullopt;
        case EventKind::all_keys_up: keyboard_.apply_all_up(); return std::nullopt;
        case EventKind::release_everything:
            keyboard_.apply_all_up();
            // If a claimed button is let go after this, it is neither claimed nor held, so the
            // late release is ignored as a repeat.
            claimed_ = {};
            for (std::size_t i = 0; i < mouse_.held.size(); ++i)
                if (mouse_.held[i]) {
                    mouse_.held[i] = false;
                    mouse_.released[i] = true;
                }
            for (auto& t : touches_)
                if (t.active()) t.phase = TouchPhase::canceled;
            for (auto& pad : gamepads_) {
                // Must come before held is cleared, as this is what gives each held button its
                // release for the frame.
                pad.released.insert(pad.held.begin(), pad.held.end());
                pad.held.clear();
                pad.left_stick = pad.right_stick = {};
                pad.left_trigger = pad.right_trigger = 0;
            }
            return std::nullopt;
        case EventKind::mouse_move: {
            // The first known position has nothing to be compared with, so it gives no movement.
            // After that, going from (100, 100) to (110, 95) without a supplied delta yields (10,
            // -5).
            const bool moved = mouse_position_known_ && e.position != mouse_.position;
            Vec2 delta = e.has_delta ? e.delta : (moved ? e.position - mouse_.position : Vec2{});
            mouse_.position = e.position;
            mouse_position_known_ = true;
            // Several moves in one frame add up until begin_frame clears the sum.
            mouse_.delta += delta;
            // A free pointer may move without look movement (the window gives it none); it is
            // the mouse in use all the same.
            if ((moved || delta != Vec2{}) && mouse_present_) return mouse;
            return std::nullopt;
        }
        case EventKind::mouse_move_by:
            mouse_.delta += e.delta;
            if (e.delta != Vec2{} && mouse_present_) return mouse;
            return std::nullopt;
        case EventKind::mouse_button: {
            // A negative id turns into a very large index here, and the bounds test below rejects
            // it.
            auto i = std::size_t(e.id);
            if (i >= mouse_.held.size()) return std::nullopt;
            if (claimed_[i]) {  // the UI's press: its release is the UI's too
                if (!e.down) claimed_[i] = false;
                return std::nullopt;
            }
            // The UI is asked only about a new press at a known position. When it claims the
            // press, held and pressed stay untouched, so actions never see the click, yet the
            // mouse is still reported as the device in use.
            if (e.down && !mouse_.held[i] && mouse_position_known_ && pointer_claim_ && pointer_claim_(mouse_.position)) {
                claimed_[i] = true;
                return mouse_present_ ? std::optional<InputDevice>(mouse) : std::nullopt;
            }
            // Repeated downs or ups stop here, so pressed and released mark real changes only.
            if (mouse_.held[i] == e.down) return std::nullopt;
            mouse_.held[i] = e.down;
            (e.down ? mouse_.pressed : mouse_.released)[i] = true;
            if (e.down && mouse_present_) return mouse;
            return std::nullopt;
        }
        case EventKind::mouse_wheel:
            mouse_.scroll += e.delta;
            if (e.delta != Vec2{} && mouse_present_) return mouse;
            return std::nullopt;
        case EventKind::touch_began: {
            // The first touch proves that there is a touchscreen, so players hear of the device
            // before the touch is recorded.
            if (!touchscreen_present_) {
                touchscreen_present_ = true;
                devices_changed();
            }
            if (Touch* t = find_touch(e.id)) {  // a finger we thought was down: start over
                t->phase = TouchPhase::canceled;
            }
            Touch t;
            t.finger_id = e.id;
            t.position = t.start_position = e.position;
            t.phase = TouchPhase::began;
            touches_.push_back(t);
            return screen;
        }
        case EventKind::touch_moved:
        case EventKind::touch_ended:
        case EventKind::touch_canceled: {
            Touch* t = find_touch(e.id);
            // Events for a finger that is not down are ignored, for instance after
            // release_everything canceled its touch.
            if (!t) return std::nullopt;
            if (e.kind != EventKind::touch_canceled) {
                // Measured from the last position, so moves within a frame add up: x going 10, 14,
                // 20 gives 10 in total. A cancel carries no position and skips this.
                t->delta_position += e.position - t->position;
                t->position = e.position;
            }
            // A finger that moves in the frame it landed keeps the began phase; otherwise code
            // reading touches once per frame would miss its start.
            if (e.kind == EventKind::touch_ended) t->phase = TouchPhase::ended;
            else if (e.kind == EventKind::touch_canceled) t->phase = TouchPhase::canceled;
            else if (t->phase != TouchPhase::began) t->phase = TouchPhase::moved;
            return std::nullopt;
        }
        // Connecting only makes the slot. It reports no use, and a pad that is already known keeps
        // its state.
        case EventKind::gamepad_connected: gamepad_slot(e.id); return std::nullopt;
        case EventKind::gamepad_disconnected: {
            auto it = std::find_if(gamepads_.begin(), gamepads_.end(), [&](const GamepadState& p) { return p.id == e.id; });
            if (it == gamepads_.end()) return std::nullopt;
            // Erased before players are told, so devices() no longer lists the pad. Its held
            // buttons go with it and leave no entries in released.
            gamepads_.erase(it);
            devices_changed();
            return std::nullopt;
        }
        case EventKind::gamepad_button: {
            GamepadState& pad = gamepad_slot(e.id);
            if (e.down) {
                // insert reports false for a button already held, so a repeated down gives no
                // second press.
                if (!pad.held.insert(e.name).second) return std::nullopt;
                pad.pressed.insert(e.name);
                return InputDevice{DeviceKind::gamepad, e.id};
            }
            if (pad.held.erase(e.name)) pad.released.insert(e.name);
            return std::nullopt;
        }
        case EventKind::gamepad_stick: {
            GamepadState& pad = gamepad_slot(e.id);
            (e.name == "leftstick" ? pad.left_stick : pad.right_stick) = e.position;
            // The raw position is stored above; the dead zone only decides whether the stick
            // counts as used, so slight drift does not change the input mode.
            if (stick_with_deadzone(e.position) != Vec2{}) return InputDevice{DeviceKind::gamepad, e.id};
            return std::nullopt;
        }
        case EventKind::gamepad_trigger: {
            GamepadState& pad = gamepad_slot(e.id);
            (e.name == "lefttrigger" ? pad.left_trigger : pad.right_trigger) = e.value;
            // A lighter pull is stored too, but only reaching the press point counts as use.
            if (e.value >= default_press_point) return InputDevice{DeviceKind::gamepad, e.id};
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Listeners may attach or detach sets while this runs. Walking by index and reading the size anew
// each time survives a reallocation, and a set attached on the way is updated in the same pass.
void InputSystem::update_actions() {
    ++updating_;
    for (std::size_t i = 0; i < sets_.size(); ++i)
        if (InputActionSet* set = sets_[i]) set->update(*this);
    // Updates can nest, so blanked entries are removed only when the outermost one ends; removing
    // them sooner would shift the indexes an outer loop is using.
    if (--updating_ == 0) std::erase(sets_, nullptr);
}

// Walks a copy because a player's reaction may add or remove players. One removed on the way is
// still in the copy, so it is looked up in the live list before its pointer is used; one added
// waits for the next event.
void InputSystem::tell_players(InputDevice device) {
    auto players = players_;
    for (PlayerInput* p : players)
        if (p && std::find(players_.begin(), players_.end(), p) != players_.end()) p->device_actuated(device);
}

// Can run in the middle of apply, when a pad or touchscreen first appears, so it guards against
// changes to the player list just as tell_players does.
void InputSystem::devices_changed() {
    auto players = players_;
    for (PlayerInput* p : players)
        if (std::find(players_.begin(), players_.end(), p) != players_.end()) p->devices_changed();
}

void InputSystem::on_input() {
    ++input_frame_;
    begin_frame();
    update_actions();  // per-frame values (movement, scroll) return to rest

    // Taken out of the queue first, so that events fed by listeners during this pass wait for the
    // next frame instead of growing the list being walked.
    std::vector<Event> events = std::move(queued_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    queued_.clear();
    std::vector<Event> later;
    std::set<int> held_back;  // fingers whose remaining events wait for the next frame
    auto is_touch = [](EventKind k) {
        return k == EventKind::touch_began || k == EventKind::touch_moved || k == EventKind::touch_ended ||
               k == EventKind::touch_canceled;
    };
    for (auto& e : events) {
        if (is_touch(e.kind)) {
            // Once one event of a finger waits, its later ones must wait too, or they would
            // overtake it. With began, ended, began in one frame, only the first began is applied
            // now.
            if (held_back.count(e.id)) {
                later.push_back(std::move(e));
                continue;
            }
            if (e.kind == EventKind::touch_ended || e.kind == EventKind::touch_canceled) {
                Touch* t = find_touch(e.id);
                // A tap that starts and ends between two frames would otherwise never be seen as
                // began. Its end is held over, so the touch lasts one frame as began and ends in
                // the next.
                if (t && t->phase == TouchPhase::began) {
                    held_back.insert(e.id);
                    later.push_back(std::move(e));
                    continue;
                }
            }
        }
        std::optional<InputDevice> actuated = apply(e);
        // Using on-screen controls must not switch the mode to gamepad, which could hide those
        // very controls. Players are still told below, because their bindings do read the
        // on-screen pad.
        if (actuated && !e.on_screen && actuated->id != on_screen_gamepad) mode_tracker_.device_used(actuated->kind);
        if (actuated) tell_players(*actuated);
        // Updating after every event and not once at the end lets a press and release from the
        // same frame each reach the actions.
        update_actions();
    }
    // Held-over events go in front of whatever listeners queued during this pass, which keeps each
    // finger's events in order.
    queued_.insert(queued_.begin(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
    // Runs after all events, so axes see the final state of the frame. Unscaled time keeps their
    // movement independent of the game's time scale.
    axes_.update(*this, engine_.time().unscaled_delta());
}

void InputSystem::on_scene_unloading() {
    // Held keys and fingers stay held; what the scene's controls fed does not carry over. Each
    // scene starts with a free pointer: the one that locked it is gone.
    virtual_axes_.clear();
    set_cursor_locked(false);
}

void InputSystem::set_cursor_locked(bool locked) {
    // Forgetting the position on the change to locked keeps the next reported position from
    // counting as a jump. Until one arrives, presses are not offered to the UI either. Locking
    // again while locked changes nothing.
    if (locked && !cursor_locked_) mouse_position_known_ = false;
    cursor_locked_ = locked;
}

void InputSystem::attach(InputActionSet& set) {
    if (set.system_ == this) return;
    // A set follows one system at a time. The old one must let go before system_ is assigned
    // below, since detach resets that pointer to null.
    if (set.system_) set.system_->detach(set);
    sets_.push_back(&set);
    set.system_ = this;
}

void InputSystem::detach(InputActionSet& set) {
    // The entry is blanked and not erased, so a running update keeps its place. If the second of
    // three sets detaches while the first updates, the third is still found at index 2.
    for (auto& s : sets_)
        if (s == &set) s = nullptr;
    if (updating_ == 0) std::erase(sets_, nullptr);
    set.system_ = nullptr;
}

void InputSystem::add_player(PlayerInput& player) {
    // Adding a player twice has no effect, so each is told once per event.
    if (std::find(players_.begin(), players_.end(), &player) == players_.end()) players_.push_back(&player);
}

// Removing during a notification is allowed, as those loops walk a copy and check this list before
// each call.
void InputSystem::remove_player(PlayerInput& player) { std::erase(players_, &player); }

}  // namespace platform::input
