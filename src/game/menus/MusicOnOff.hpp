// Volume follower: every frame the audio source beside it takes the music or the sound volume of
// GameData, so a slider or the sound on/off buttons are heard from the next frame on. The volume
// the scene gave the source is its place in the mix; the setting scales it.
#pragma once

#include "platform/runtime/component.hpp"

class MusicOnOff : public platform::Component {
public:
    bool IsMusic = false;

    void awake() override;
    void on_enable() override;
    void update() override;

private:
    void Apply();

    float mix_volume = 1;  // the source's own volume when the follower woke
};
