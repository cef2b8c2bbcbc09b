// Volume follower: every frame the audio source beside it takes the music or the sound volume of
// GameData, so a slider or the sound on/off buttons are heard from the next frame on.
#pragma once

#include "platform/runtime/component.hpp"

class MusicOnOff : public platform::Component {
public:
    bool IsMusic = false;

    void update() override;
};
