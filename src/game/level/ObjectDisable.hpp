// Switches one other object off each time its own object is enabled.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class ObjectDisable : public platform::Component {
public:
    platform::Ref<platform::GameObject> Object;

    void on_enable() override;
};
