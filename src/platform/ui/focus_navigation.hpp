// Keyboard and game-controller navigation of a scene's UI, for players without a pointer. One
// placed in a scene keeps a focus on one of the elements a pointer could click now (buttons and
// sliders; UiSystem::navigable_elements):
// - the arrow keys or W/A/S/D, the pad's d-pad or its left stick move the focus to the nearest
//   element that lies that way on screen (past the focused element's edge on that side); a held
//   direction moves again after `repeat_delay` and then every `repeat_interval` real seconds;
// - Enter, Space or the pad's A button click the focused button;
// - on a focused slider, left and right (up and down for an upright one) move the value by a
//   tenth of its range, calling its value-changed bindings as a drag does.
// When nothing has the focus, or the focused element can no longer be clicked (its panel was
// switched off), the focus goes to the first element in scene order: a panel lists its natural
// first choice first.
//
// Back is scene data: a ButtonShortcut on the panel's back button ("Escape", "Backspace" and the
// pad's "buttonEast"). Shortcuts click in the frame step and the navigator after all frame steps;
// one press clicks one button at most, so a shortcut on the confirm key wins over the focus.
//
// The renderer frames the focused element while keys or a game controller are in use; neither
// for touch nor while the mouse is the device in use. While the pointer is locked (the game is
// steered by the mouse) the navigator rests, and so it does, when `panels` are given, while none
// of them is active: a level navigates its pause and end panels, not the controls of its HUD.
// The on-screen pad of touch controls does not navigate.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/object.hpp"

namespace platform::input {
class InputSystem;
}

namespace platform::ui {

class UiSystem;

class FocusNavigation : public Component {
public:
    ~FocusNavigation() override;
    std::vector<std::string> confirm_keys{"Enter", "Space"};       // key names as in keyboard.hpp
    std::vector<std::string> confirm_gamepad_buttons{"buttonSouth"};  // names as in devices.hpp
    bool wasd = true;  // W/A/S/D move the focus as the arrow keys do
    // When not empty, only elements inside these objects take the focus.
    std::vector<Ref<GameObject>> panels;
    float stick_dead_zone = 0.5f;  // how far the stick must lean to count as a direction, 0 … 1
    float repeat_delay = 0.4f;
    float repeat_interval = 0.15f;

    enum class Direction { up, down, left, right };

    void start() override;
    void on_disable() override;
    void late_update() override;

private:
    std::vector<Component*> elements(const UiSystem& ui) const;
    bool in_panels(const GameObject& object) const;
    // The direction to act on in this frame: a new press, or a held one that is due to repeat.
    std::optional<Direction> direction_now(const input::InputSystem& input);
    std::optional<Direction> pressed_direction(const input::InputSystem& input) const;
    std::optional<Direction> held_direction(const input::InputSystem& input) const;
    void act(Component& focus, Direction direction, const std::vector<Component*>& candidates, UiSystem& ui);
    void confirm(const input::InputSystem& input, UiSystem& ui);
    bool highlight(const input::InputSystem& input) const;
    void rest(UiSystem& ui);

    std::vector<std::string> known_keys_, known_buttons_;
    std::optional<Direction> held_;
    double next_repeat_ = 0;
    bool started_ = false;
    bool resting_ = false;  // another navigator moves this scene's focus
};

// The element nearest to `from` that lies in `direction` on screen, or null. Elements that lie
// past the edge of `from` on that side count (overlapping it along the direction by a tenth of
// the smaller size at most); the distance between the centres along the direction counts once
// and the gap between the two spans across it three times, so those that overlap `from`'s span
// (in line with it) win; between equals, the one whose centre is nearer in line.
Component* nearest_in_direction(const Component& from, FocusNavigation::Direction direction,
                                const std::vector<Component*>& candidates);

}  // namespace platform::ui
