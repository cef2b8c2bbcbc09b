/*
 * Enters the listener in the audio system's list while it is enabled, and reads its pose from the
 * object's transform on request.
 */
#include "platform/audio/audio_listener.hpp"

#include "platform/audio/audio_system.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflect.hpp"

namespace platform::audio {

AudioListener::~AudioListener() = default;

AudioListener::Pose AudioListener::pose() const {
    const Transform& t = transform();
    return {t.position(), t.forward(), t.up()};
}

void AudioListener::on_enable() { engine().system<AudioSystem>().add_listener(*this); }

void AudioListener::on_disable() {
    // Without an audio system there is no list to leave, so nothing is done.
    if (AudioSystem* s = engine().find_system<AudioSystem>()) s->remove_listener(*this);
}

}  // namespace platform::audio

using platform::audio::AudioListener;
AXESTORM_REGISTER_TYPE_NAMED(AudioListener, "AudioListener") {}
