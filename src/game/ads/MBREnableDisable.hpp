// Shows the medium rectangle while its object is enabled, and hides it again after.
#pragma once

#include "platform/runtime/component.hpp"

class MBREnableDisable : public platform::Component {
public:
    void on_enable() override;
    void on_disable() override;
};
