// The character panel's coin label: shows the stored "Total_coins" whenever it opens and after
// each purchase.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/ui/text.hpp"

class coins_info : public platform::Component {
public:
    int coins = 20;
    platform::Ref<platform::ui::Text> coin_text;

    void on_enable() override;
    void start() override;
    void show_coins();
};
