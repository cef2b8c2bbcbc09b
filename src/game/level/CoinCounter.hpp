// The HUD's coin balance: shows the store's "Total_coins" from the moment play starts and
// follows it, so a level's payment shows as soon as it is made.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/ui/text.hpp"

class CoinCounter : public platform::Component {
public:
    platform::Ref<platform::ui::Text> Label;

    void on_enable() override;
    void update() override;

private:
    void Show(int coins);
    int shown_ = -1;  // what the label reads now; -1 before the first look at the store
};
