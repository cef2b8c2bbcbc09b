// The engine sound on a tracked vehicle's hull: a looping sound whose pitch and volume rise with
// the rim speed of two reference wheels, one on each side.
#pragma once

#include "platform/audio/audio_source.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/runtime/component.hpp"

class SE_Control_CS : public platform::Component {
public:
    float maxSpeed = 7;
    float minPitch = 1;
    float maxPitch = 2;
    float minVolume = 0.1f;
    float maxVolume = 0.3f;
    platform::Ref<platform::physics::Rigidbody> rightReferenceWheel;
    platform::Ref<platform::physics::Rigidbody> leftReferenceWheel;

    void start() override;
    void update() override;

    float current_rate() const { return currentRate; }

private:
    static constexpr float DOUBLE_PI = 6.2831855f;
    // The smoothed rate moves at most this far per frame.
    static constexpr float rate_step = 0.02f;

    platform::Ref<platform::audio::AudioSource> thisAudioSource;
    float leftCircumference = 0;
    float rightCircumference = 0;
    float currentRate = 0;
};
