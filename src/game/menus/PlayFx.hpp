// The menus' click sounds: one method per sound message, each playing its clip once on the audio
// source of this object, so quick clicks overlap instead of cutting each other off.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.hpp"
#include "platform/runtime/component.hpp"

class PlayFx : public platform::Component {
public:
    std::shared_ptr<const platform::audio::AudioClip> ClickSound;
    std::shared_ptr<const platform::audio::AudioClip> buy_sound;
    std::shared_ptr<const platform::audio::AudioClip> Play_btn;
    std::shared_ptr<const platform::audio::AudioClip> back_sound;
    std::shared_ptr<const platform::audio::AudioClip> slide_btn;
    std::shared_ptr<const platform::audio::AudioClip> locked;

    void ClickSound1(std::shared_ptr<const platform::audio::AudioClip> Sound);
    void backClickSound();
    void lockedClickSound();
    void Main_playClickSound();
    void buyClickSound();
    void slideplayClickSound();
    void PlayClickSound();

private:
    void PlayOnce(const std::shared_ptr<const platform::audio::AudioClip>& clip, const char* what);
};
