// The sound volume slider: opens at the stored "SoundSen" and stores every change at once, so a
// drag is saved even if the player never lets go.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/ui/slider.hpp"

class SoundSensitivity : public platform::Component {
public:
    platform::Ref<platform::ui::Slider> SenSlider;

    void on_enable() override;
    // Bound to the slider's value-changed event.
    void OnSliderChange();
};
