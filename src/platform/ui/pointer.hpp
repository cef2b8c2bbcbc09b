// Pointer presses, drags and releases on the UI (mouse buttons, fingers, scripted clicks).
// Positions are screen pixels, origin at the bottom left, y up.
#pragma once

#include "platform/math/vector.hpp"

namespace platform::ui {

struct PointerEvent {
    int pointer_id = 0;        // the window feeds -1 for the mouse and finger numbers for touches
    Vec2 position;             // where the pointer is now
    Vec2 delta;                // movement since the previous event of this pointer
    Vec2 press_position;       // where it went down
};

// Implemented by UI components that follow a pointer. The component nearest above the pressed
// graphic (on its object or an ancestor) receives the press, and then every drag and the release
// of that pointer, wherever the pointer goes meanwhile.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void on_pointer_down(const PointerEvent& /*event*/) {}
    virtual void on_drag(const PointerEvent& /*event*/) {}
    virtual void on_pointer_up(const PointerEvent& /*event*/) {}
};

}  // namespace platform::ui
