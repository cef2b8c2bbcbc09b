#include "platform/kits/dock_point.hpp"

#include "platform/runtime/reflect.hpp"
#include "platform/runtime/transform.hpp"
#include "platform/services/log.hpp"

namespace platform::kits {

void DockPoint::on_enable() { dock(); }

// Again before the first frame step: a carrier is often switched on and then moved in the same
// step (a character put at a level's start), and a throw in its first frame sets out from here.
void DockPoint::start() {
    if (!target.get()) log::warning("DockPoint on '{}' has no target; it holds nothing", game_object().path());
    dock();
}

void DockPoint::late_update() { dock(); }

void DockPoint::dock() {
    GameObject* held = target.get();
    if (!held || held->active_in_hierarchy()) return;
    held->transform().set_position_and_rotation(transform().position(), transform().rotation());
}

// Defined here so that any code using the type links this file, and its registration with it.
DockPoint::~DockPoint() = default;

}  // namespace platform::kits

using platform::kits::DockPoint;
AXESTORM_REGISTER_TYPE_NAMED(DockPoint, "DockPoint") {
    type.field("target", &DockPoint::target).method("Dock", &DockPoint::dock);
}
