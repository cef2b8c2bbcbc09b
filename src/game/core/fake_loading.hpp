// The boot loading bar: fills at `Speed` per second of scaled time, then asks the boot to load
// the main menu, once.
#pragma once

#include "game/core/Preloading.hpp"
#include "platform/runtime/component.hpp"
#include "platform/ui/image.hpp"

class fake_loading : public platform::Component {
public:
    platform::Ref<platform::ui::Image> progess_bar;
    platform::Ref<Preloading> preloading_script;
    bool loaded = false;
    float Speed = 0.3f;

    void start() override;
    void update() override;
};
