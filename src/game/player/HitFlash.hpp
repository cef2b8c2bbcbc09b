// The red flash at the screen's edge when the character in play takes a hit: every image below
// this object (the edge strips) jumps to PeakAlpha when the character's health drops and fades
// back to clear over Fade seconds. Switching characters or healing never flashes.
#pragma once

#include <vector>

#include "platform/runtime/component.hpp"
#include "platform/runtime/object.hpp"

class PlayerHealth;

namespace platform::ui {
class Image;
}

class HitFlash : public platform::Component {
public:
    float PeakAlpha = 0.55f;
    float Fade = 0.4f;

    float strength() const { return flash_; }

    void awake() override;
    void on_enable() override;
    void update() override;

private:
    void Show();
    std::vector<platform::Ref<platform::ui::Image>> strips_;
    platform::Ref<PlayerHealth> watched_;
    int last_health_ = 0;
    float flash_ = 0;
};
