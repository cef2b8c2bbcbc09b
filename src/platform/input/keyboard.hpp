// Keyboard state as the game sees it within one frame: which keys are held and which went down
// or up this frame. The window, the headless runner and scenario files feed it alike; changes
// queued between frames take effect in the next frame's input phase (InputSystem::on_input).
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace platform::input {

class InputSystem;

// Key names are case-insensitive: letters and digits ("D", "7"), "Space", "Enter", "Escape",
// "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown", "CapsLock",
// "Left", "Right", "Up", "Down", "LeftShift", "RightShift", "LeftControl", "RightControl",
// "LeftAlt", "RightAlt", "Minus", "Equals", "Comma", "Period", "Slash", "Backslash",
// "Semicolon", "Quote", "Backquote", "LeftBracket", "RightBracket", "F1" … "F12".
// Control-path spellings are accepted as aliases ("upArrow", "leftCtrl", "digit1", "return",
// "esc"…).
bool is_known_key(std::string_view name);
std::string normalise_key(std::string_view name);  // canonical lower-case form

class Keyboard {
public:
    // The keyboard of the engine's input system.
    static Keyboard& of(Engine& engine);

    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Queued until the next frame's input phase.
    void press(std::string_view key);
    void release(std::string_view key);
    void release_all();

    // A keyboard marked absent (InputSystem::set_device_present) reports no key at all.
    bool is_down(std::string_view key) const;
    bool went_down(std::string_view key) const;
    bool went_up(std::string_view key) const;
    bool any_down() const;
    bool any_went_down() const;
    bool present() const;

private:
    friend class InputSystem;
    explicit Keyboard(InputSystem& system) : system_(system) {}
    void begin_frame();
    // Applies one change; true when the key's held state changed.
    bool apply(const std::string& key, bool down);
    void apply_all_up();

    InputSystem& system_;
    std::set<std::string, std::less<>> held_, pressed_, released_;
};

}  // namespace platform::input
