// Removes its object `lifeTime` seconds after it appears.
#pragma once

#include "platform/runtime/component.hpp"

class Delete_Timer_CS : public platform::Component {
public:
    float lifeTime = 2;
    void start() override;
};
