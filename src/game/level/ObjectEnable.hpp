// Switches one other object on each time its own object is enabled.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class ObjectEnable : public platform::Component {
public:
    platform::Ref<platform::GameObject> Object;

    void on_enable() override;
};
