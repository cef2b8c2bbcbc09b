// Keyboard state as the game sees it within one frame: which keys are held and which went down
// or up this frame. The window, the headless runner and scenario files feed it alike; changes
// queued between frames take effect in the next frame's input phase.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/engine_system.hpp"

namespace platform {
class Engine;
}

namespace platform::input {

// Key names are case-insensitive: letters and digits ("D", "7"), "Space", "Enter", "Escape",
// "Tab", "Backspace", "Left", "Right", "Up", "Down", "LeftShift", "RightShift", "LeftControl",
// "RightControl", "LeftAlt", "RightAlt", "F1" … "F12".
bool is_known_key(std::string_view name);
std::string normalise_key(std::string_view name);  // canonical lower-case form

class Keyboard : public EngineSystem {
public:
    explicit Keyboard(Engine& engine);
    static Keyboard& of(Engine& engine);

    // Queued until the next frame's input phase.
    void press(std::string_view key);
    void release(std::string_view key);
    void release_all();

    bool is_down(std::string_view key) const;
    bool went_down(std::string_view key) const;
    bool went_up(std::string_view key) const;
    bool any_down() const { return !held_.empty(); }

    void on_input() override;

private:
    struct Change {
        std::string key;
        bool down;
    };
    std::vector<Change> queued_;
    std::set<std::string, std::less<>> held_, pressed_, released_;
};

}  // namespace platform::input
