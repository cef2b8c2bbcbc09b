// Keys and game-controller buttons that click the button on the same object, for players without
// a pointer to tap it with: Space or Enter on a "Click or press Space" screen, the pad's A button
// where the prompt says so, or Escape on a panel's back button. A press clicks only while the
// button could be clicked by the pointer (its object active, the button interactable, no dialog
// drawn over it), and one press clicks one button: a press that another shortcut or the focus
// navigation already spent on a click this frame is left alone (UiSystem::claim_key).
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/component.hpp"

namespace platform::ui {

class ButtonShortcut : public Component {
public:
    ~ButtonShortcut() override;
    std::vector<std::string> keys;             // key names as in keyboard.hpp ("Space", "Enter")
    std::vector<std::string> gamepad_buttons;  // button names as in devices.hpp ("buttonSouth")

    void start() override;
    void update() override;

private:
    std::vector<std::string> known_keys_, known_buttons_;
};

}  // namespace platform::ui
