/*
 * Runs the bound calls when a matching collider enters, with fired serving both as the latch and
 * as the readable result.
 */
#include "platform/kits/trigger_events.hpp"

#include "platform/physics/collider.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflect.hpp"

namespace platform::kits {

TriggerEvents::~TriggerEvents() = default;

void TriggerEvents::on_trigger_enter(Collider& other) {
    if (fired && !repeat) return;
    // An entry with the wrong tag returns before fired is set, so it doesn't use up the single
    // shot.
    if (!tag.empty() && !other.game_object().compare_tag(tag)) return;
    // Set before the calls run, so they already see it as true.
    fired = true;
    ui::invoke_all(on_enter, *this);
}

}  // namespace platform::kits

using platform::kits::TriggerEvents;
AXESTORM_REGISTER_TYPE_NAMED(TriggerEvents, "TriggerEvents") {
    platform::ui::register_method_binding();
    type.field("tag", &TriggerEvents::tag)
        .field("repeat", &TriggerEvents::repeat)
        .field("on_enter", &TriggerEvents::on_enter)
        .field("fired", &TriggerEvents::fired);
}
