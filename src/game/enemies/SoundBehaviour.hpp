// Plays a clip on the main camera's audio source each time its state is entered (the punch on the
// attack state); the clip replaces whatever the camera's source held.
#pragma once

#include <memory>

#include "platform/animation/state_behaviour.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"

class SoundBehaviour : public platform::animation::StateBehaviour {
public:
    platform::Ref<platform::audio::AudioSource> _audioSource;
    std::shared_ptr<const platform::audio::AudioClip> punchSound;

    void on_state_enter(platform::animation::Animator& animator, const platform::animation::StateInfo& state,
                        int layer) override;
};
