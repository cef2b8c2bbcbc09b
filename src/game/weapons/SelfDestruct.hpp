// Removes its object `selfdestruct_in` seconds after it appears (0: never).
#pragma once

#include "platform/runtime/component.hpp"

class SelfDestruct : public platform::Component {
public:
    float selfdestruct_in = 4;
    void start() override;
};
