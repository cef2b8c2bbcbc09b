// A UI button: a click calls the methods bound to it in scene data. A pointer click counts when
// the pointer goes down and comes up over the same button.
#pragma once

#include <vector>

#include "platform/runtime/component.hpp"
#include "platform/ui/clickable.hpp"
#include "platform/ui/method_binding.hpp"

namespace platform::ui {

class Button : public Component, public Clickable {
public:
    ~Button() override;
    bool interactable = true;
    std::vector<MethodBinding> on_click;

    bool can_click() const override;
    // Calls every binding in order, if the button can be clicked now.
    void click() override;
};

}  // namespace platform::ui
