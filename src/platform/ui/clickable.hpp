// Something on the UI that a tap or click activates (buttons, toggles). The scenario runner's
// click step and the pointer dispatch both end here.
#pragma once

namespace platform::ui {

class Clickable {
public:
    virtual ~Clickable() = default;
    // Whether a click would do anything now (interactable and on an active object).
    virtual bool can_click() const = 0;
    virtual void click() = 0;
};

}  // namespace platform::ui
