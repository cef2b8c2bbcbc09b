// A place where an object rests while it is put away: as long as the target object is inactive,
// the dock keeps it at the dock's own world position and rotation, after each frame's movement
// and animation. An active target moves on its own, starting from wherever the dock last put it
// (a thrown weapon flies from the hand that holds it), and returns to the dock once it is put
// away again. The target lives outside the dock's hierarchy, so nothing drags it while it is out.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/object.hpp"

namespace platform::kits {

class DockPoint : public Component {
public:
    ~DockPoint() override;
    Ref<GameObject> target;

    void on_enable() override;
    void start() override;
    void late_update() override;

    // Puts the target on the dock now, when it is inactive.
    void dock();
};

}  // namespace platform::kits
