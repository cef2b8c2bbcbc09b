// Left on vehicles from an older set-up: it takes itself off its object as soon as it is created
// and does nothing else.
#pragma once

#include "platform/runtime/component.hpp"

class Legacy_Patch_CS : public platform::Component {
public:
    void awake() override;
};
