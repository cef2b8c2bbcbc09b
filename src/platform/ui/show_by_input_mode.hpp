// Shows objects for the input mode in use and hides them for the others (input_mode.hpp): the
// on-screen controls only for a finger, a "Tap to start" prompt for touch beside a "Click to
// start" one for keys and a mouse. Each list names the objects shown in that mode; an object in
// none of the lists is left alone, one in several lists shows in each of those modes.
//
// The objects are set when the component is enabled and again whenever the mode changes, so
// other code may still switch them in between. The component's own object and its parents cannot
// be listed (hiding them would stop the component itself); they are reported and skipped.
#pragma once

#include <optional>
#include <vector>

#include "platform/input/input_mode.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/object.hpp"

namespace platform::ui {

class ShowByInputMode : public Component {
public:
    ~ShowByInputMode() override;
    std::vector<Ref<GameObject>> touch;
    std::vector<Ref<GameObject>> keyboard_mouse;
    std::vector<Ref<GameObject>> gamepad;

    void on_enable() override;
    void start() override;
    void update() override;

    // Sets every listed object for this mode now.
    void apply(input::InputMode mode);

private:
    bool listable(const GameObject& object) const;
    std::optional<input::InputMode> applied_;
    bool reported_ = false;
};

}  // namespace platform::ui
