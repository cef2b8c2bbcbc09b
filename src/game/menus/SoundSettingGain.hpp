// Sound-setting gain: for a source whose volume another component drives every frame (the tank's
// engine follows its wheels' speed), the menu's sound volume is applied through the source's mix
// gain instead, so the two do not overwrite each other. Each frame mix gain = Mix × sound volume.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/runtime/object.hpp"

namespace platform::audio {
class AudioSource;
}

class SoundSettingGain : public platform::Component {
public:
    float Mix = 1;  // the sound's level in the scene's mix at full sound volume

    void awake() override;
    void on_enable() override;
    void update() override;

private:
    void Apply();

    platform::Ref<platform::audio::AudioSource> source_;
};
