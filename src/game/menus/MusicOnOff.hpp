// Volume follower: every frame the audio source beside it takes the music or the sound volume of
// GameData, so a slider or the sound on/off buttons are heard from the next frame on. A sound's
// place in the mix is the source's mix gain, which the scene sets and the follower leaves alone.
#pragma once

#include <cstdint>

#include "platform/runtime/component.hpp"
#include "platform/runtime/object.hpp"

namespace platform::audio {
class AudioSource;
}

class MusicOnOff : public platform::Component {
public:
    bool IsMusic = false;

    void awake() override;
    void on_enable() override;
    void update() override;

private:
    void Apply();

    platform::Ref<platform::audio::AudioSource> source_;  // found once: a crowd of followers is common
    // What the source was last given, and the count of volume changes anywhere right after.
    bool applied_ = false;
    float applied_volume_ = 0;
    std::uint64_t changes_seen_ = 0;
};
