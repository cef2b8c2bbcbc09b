// The music volume slider: opens at the stored "MusicSen" and stores every change at once, so a
// drag is saved even if the player never lets go.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/ui/slider.hpp"

class MusicSensitivity : public platform::Component {
public:
    platform::Ref<platform::ui::Slider> SenSlider;

    void on_enable() override;
    // Bound to the slider's value-changed event.
    void OnSliderChange();
};
