/*
 * Keeps a source's settings and the ids of the voices it started, and turns both into calls on the
 * audio system. Playing starts a voice with parameters built by voice_params(); a setter that
 * changes a value rebuilds them and sends them to the voices at once. The system also asks for
 * them every frame, which is how a moving object's sound follows it. An id may outlive its voice:
 * the system finds nothing for it and ignores the call.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace platform::audio {

AudioSource::~AudioSource() = default;

AudioSystem* AudioSource::system() const { return engine().find_system<AudioSystem>(); }

void AudioSource::set_clip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    if (AudioSystem* s = system()) s->stop_voice(voice_);
    voice_ = 0;
    clip_ = std::move(clip);
}

namespace {
// A setting's value when it is a number, else `fallback`; never below 0.
float non_negative(float value, float fallback) { return std::isfinite(value) ? std::max(0.0f, value) : fallback; }

// Stores `value` in `field`; false when the field already held it.
template <class T> bool store(T& field, T value) {
    // Floats must arrive here finite: a NaN never equals itself, so it would count as a change on
    // every call.
    if (field == value) return false;
    field = value;
    return true;
}
}  // namespace

// Each setter leaves the voices alone when nothing changes: volume followers set their source
// every frame, and a crowd of sounding bullets would otherwise re-send every voice each time.
void AudioSource::set_volume(float volume) {
    if (!store(volume_, non_negative(volume, 0.0f))) return;
    // Counts changes of the cleaned value only: setting -1 on a source already at 0 has returned
    // above.
    ++volume_changes_;
    refresh_voices();
}

void AudioSource::set_mix_gain(float gain) {
    if (store(mix_gain_, non_negative(gain, 0.0f))) refresh_voices();
}

void AudioSource::set_pitch(float pitch) {
    if (store(pitch_, non_negative(pitch, 1.0f))) refresh_voices();
}

void AudioSource::set_loop(bool loop) {
    if (store(loop_, loop)) refresh_voices();
}

void AudioSource::set_mute(bool mute) {
    if (store(mute_, mute)) refresh_voices();
}

void AudioSource::set_spatial_blend(float blend) {
    if (store(spatial_blend_, std::isfinite(blend) ? std::clamp(blend, 0.0f, 1.0f) : 0.0f)) refresh_voices();
}

void AudioSource::set_min_distance(float distance) {
    if (store(min_distance_, non_negative(distance, 1.0f))) refresh_voices();
}

void AudioSource::set_max_distance(float distance) {
    if (store(max_distance_, non_negative(distance, 500.0f))) refresh_voices();
}

VoiceParams AudioSource::voice_params(bool own_clip, float scale) const {
    VoiceParams p;
    // Muting zeroes the gain but leaves the voice running, so unmuting is heard part-way through
    // the clip. Volume 0.5, mix gain 0.8 and scale 0.5 give 0.2.
    p.gain = mute_ ? 0.0f : volume_ * mix_gain_ * scale;
    p.pitch = pitch_;
    // One-shots ignore the loop setting; a looping one would never end and give its voice back.
    p.loop = own_clip && loop_;
    p.spatial_blend = spatial_blend_;
    p.position = transform().position();
    p.min_distance = min_distance_;
    p.max_distance = max_distance_;
    return p;
}

// Applied at once, so a change is heard from the next mixed sample rather than the next frame.
void AudioSource::refresh_voices() {
    AudioSystem* s = system();
    if (!s) return;
    s->update_voice(voice_, voice_params(true, 1));
    for (const OneShot& shot : one_shots_) s->update_voice(shot.voice, voice_params(false, shot.scale));
}

// A disabled source, or one on an inactive object, stays quiet, as its disable hook would have
// silenced it anyway.
bool AudioSource::can_play() const {
    if (is_active_and_enabled()) return true;
    log::warning("AudioSource on '{}' is disabled and cannot play", game_object().path());
    return false;
}

void AudioSource::play() {
    if (!clip_ || !can_play()) return;
    AudioSystem& s = engine().system<AudioSystem>();
    // Stopping first frees the old voice before a new one is asked for. When none can be started,
    // voice_ becomes 0, which stands for no voice.
    s.stop_voice(voice_);
    voice_ = s.start_voice(clip_, voice_params(true, 1), false, Ref<AudioSource>(this));
}

void AudioSource::play_one_shot(std::shared_ptr<const AudioClip> clip, float volume_scale) {
    if (!clip || !can_play()) return;
    if (!std::isfinite(volume_scale) || volume_scale < 0) volume_scale = 0;
    AudioSystem& s = engine().system<AudioSystem>();
    // Finished shots are dropped before each new one, so the list does not grow with every sound
    // played.
    prune_one_shots();
    // The scale is passed twice: within the parameters for the start, and by itself because the
    // system rebuilds the parameters from it every frame. A result of 0 means nothing started, so
    // nothing is recorded.
    if (VoiceId v = s.start_voice(std::move(clip), voice_params(false, volume_scale), true, Ref<AudioSource>(this),
                                  volume_scale))
        one_shots_.push_back({v, volume_scale});
}

void AudioSource::stop() {
    if (AudioSystem* s = system()) {
        s->stop_voice(voice_);
        for (const OneShot& shot : one_shots_) s->stop_voice(shot.voice);
    }
    voice_ = 0;
    one_shots_.clear();
}

void AudioSource::pause() {
    // Holds the source's own clip only; its one-shots play on.
    if (AudioSystem* s = system()) s->pause_voice(voice_);
}

void AudioSource::unpause() {
    if (AudioSystem* s = system()) s->resume_voice(voice_);
}

void AudioSource::prune_one_shots() const {
    AudioSystem* s = system();
    // Const because is_playing() needs it, hence the mutable list. Without a system every entry
    // goes.
    std::erase_if(one_shots_, [&](const OneShot& shot) { return !s || !s->voice_playing(shot.voice); });
}

bool AudioSource::is_playing() const {
    AudioSystem* s = system();
    if (!s) return false;
    if (s->voice_playing(voice_)) return true;
    prune_one_shots();
    return !one_shots_.empty();
}

bool AudioSource::is_paused() const {
    AudioSystem* s = system();
    return s && s->voice_paused(voice_);
}

void AudioSource::play_clip_at_point(Engine& engine, std::shared_ptr<const AudioClip> clip, Vec3 position,
                                     float volume) {
    if (!clip) return;
    VoiceParams p;
    p.gain = std::isfinite(volume) ? std::max(0.0f, volume) : 0.0f;
    p.spatial_blend = 1;
    // The voice has no owner, so it stays at this point with these parameters, and being a
    // one-shot it may give way when the pool is full.
    p.position = position;
    engine.system<AudioSystem>().start_voice(std::move(clip), p, true);
}

void AudioSource::on_enable() {
    engine().system<AudioSystem>();
    if (play_on_awake && clip_) play();
}

// Voices are ended, not paused, so enabling again starts the clip from its beginning, if
// play_on_awake is set.
void AudioSource::on_disable() { stop(); }
void AudioSource::on_destroy() { stop(); }

}  // namespace platform::audio

using platform::audio::AudioSource;
// Settings are registered with their setters, so values written through reflection get the same
// limits and reach sounding voices. play_on_awake is a plain field, as it is read only on
// enabling.
AXESTORM_REGISTER_TYPE_NAMED(AudioSource, "AudioSource") {
    type.property("clip", &AudioSource::clip, &AudioSource::set_clip)
        .property("volume", &AudioSource::volume, &AudioSource::set_volume)
        .property("mix_gain", &AudioSource::mix_gain, &AudioSource::set_mix_gain)
        .property("pitch", &AudioSource::pitch, &AudioSource::set_pitch)
        .property("loop", &AudioSource::loop, &AudioSource::set_loop)
        .field("play_on_awake", &AudioSource::play_on_awake)
        .property("spatial_blend", &AudioSource::spatial_blend, &AudioSource::set_spatial_blend)
        .property("min_distance", &AudioSource::min_distance, &AudioSource::set_min_distance)
        .property("max_distance", &AudioSource::max_distance, &AudioSource::set_max_distance)
        .property("mute", &AudioSource::mute, &AudioSource::set_mute)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop)
        .method("Pause", &AudioSource::pause)
        .method("UnPause", &AudioSource::unpause);
}
