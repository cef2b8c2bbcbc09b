// The reward result label: says in words how the last reward video ended, and once whether the ad
// SDK reported itself ready.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/ui/text.hpp"

class ShowReward : public platform::Component {
public:
    platform::Ref<platform::ui::Text> Result;

    void start() override;
    void update() override;

private:
    friend struct ShowRewardRegistration;

    bool sdkinitialize = false;
};
