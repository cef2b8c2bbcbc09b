// A trigger volume that calls methods bound in scene data when an object with the given tag
// enters it: a scene event for a level's script ("the player reached the keep: end the level"),
// where a button's bindings would be used on the UI. Once it has fired it stays quiet, unless
// `repeat` is set.
//
//   {"type": "TriggerEvents", "tag": "Player",
//    "on_enter": [{"target": {"ref": "GameManager"}, "component": "GameManager", "method": "GameWon"}]}
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/component.hpp"
#include "platform/ui/method_binding.hpp"

namespace platform::kits {

class TriggerEvents : public Component {
public:
    ~TriggerEvents() override;
    std::string tag = "Player";  // who sets it off; empty: anything that enters
    bool repeat = false;
    std::vector<ui::MethodBinding> on_enter;
    bool fired = false;  // it has been set off (scenarios read it)

    void on_trigger_enter(Collider& other) override;
};

}  // namespace platform::kits
