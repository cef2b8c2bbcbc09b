// The audio system on OpenAL Soft: the voice pool, sample buffers and the listener.
//
// Sections: voices and buffers · listener · frame update · capture.
#include "platform/audio/audio_system.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/openal_output.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/services/log.hpp"

namespace platform::audio {
namespace {

// Guards default_settings, which is copied in and out under the lock, so no reference to it
// escapes.
std::mutex defaults_mutex;
AudioSettings default_settings;

// The world is left-handed (z forward); OpenAL is right-handed. Mirroring z keeps left and right.
void to_al(Vec3 v, ALfloat out[3]) {
    // Positions and directions are mirrored alike: the default forward (0, 0, 1) becomes (0, 0,
    // -1), which is OpenAL's own default facing.
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// One pooled OpenAL source and what it plays. Slots are reused, and the generation rises at each
// release, so ids handed out before then stop matching.
struct Voice {
    ALuint source = 0;
    std::uint32_t generation = 1;
    bool busy = false;
    bool one_shot = false;
    bool paused = false;
    std::uint64_t started = 0;  // start order, for taking over the oldest one-shot
    std::shared_ptr<const AudioClip> clip;
    // Tells a voice whose source has since gone (owned, owner null) from one that never had a
    // source.
    bool owned = false;
    Ref<AudioSource> owner;
    float scale = 1;
    VoiceParams params;
};

struct Buffer {
    ALuint name = 0;
    // Weak, so that the cached buffer does not keep its clip alive; purge_buffers() looks for
    // expired ones.
    std::weak_ptr<const AudioClip> clip;
};

}  // namespace

// The OpenAL side of the system. OpenAL calls act on the current context, so the outer methods
// make this one current before using helpers that call it.
struct AudioSystem::Impl {
    AudioSettings settings;
    OpenAlOutput out;
    double clock_carry = 0;  // frame-clocked mixer: fraction of a sample frame still owed
    std::vector<float> scratch;

    std::vector<Voice> voices;
    std::uint64_t start_counter = 0;
    bool warned_full = false;
    std::unordered_map<std::uint64_t, Buffer> buffers;
    std::uint64_t frames_since_purge = 0;

    std::vector<Ref<AudioListener>> listeners;
    Vec3 listener_position{};

    bool silent() const { return !out.is_open(); }
    void make_current() const { out.make_current(); }

    void open() {
        out = open_output(settings);
        if (!out.is_open()) return;
        make_current();
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        const int limit = std::clamp(settings.voice_limit, 1, 256);
        for (int i = 0; i < limit; ++i) {
            Voice v;
            // Clears any earlier error, so the check below sees only this request. If a source is
            // refused, the pool stays at the size reached so far.
            alGetError();
            alGenSources(1, &v.source);
            if (alGetError() != AL_NO_ERROR) break;
            // The pool is filled only here and emptied only in close(), so slot numbers and Voice
            // pointers stay valid in between.
            voices.push_back(std::move(v));
        }
        log::info("audio: output '{}' at {} Hz, {} voices", out.name, out.sample_rate, voices.size());
    }

    void close() {
        if (silent()) return;
        make_current();
        for (Voice& v : voices) {
            alSourceStop(v.source);
            // OpenAL refuses to delete a buffer that is attached to a source, so sources are
            // detached and deleted first, then the buffers, and the output is closed last.
            alSourcei(v.source, AL_BUFFER, 0);
            alDeleteSources(1, &v.source);
        }
        voices.clear();
        for (auto& [id, buffer] : buffers) alDeleteBuffers(1, &buffer.name);
        buffers.clear();
        close_output(out);
    }

    // ---- voices and buffers ----------------------------------------------------------------------
    static VoiceId id_of(std::size_t slot, const Voice& v) { return (VoiceId(slot + 1) << 32) | v.generation; }

    Voice* find(VoiceId id) {
        // The high half of an id is slot + 1 and the low half the generation: slot 0 at generation
        // 3 is 0x100000003. Id 0 therefore never names a voice.
        const std::size_t slot = std::size_t(id >> 32);
        if (slot == 0 || slot > voices.size()) return nullptr;
        Voice& v = voices[slot - 1];
        return v.busy && v.generation == std::uint32_t(id) ? &v : nullptr;
    }

    ALint state(const Voice& v) const {
        ALint s = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &s);
        return s;
    }
    // A looping voice does not stop by itself, so it is not finished until something releases it.
    bool finished(const Voice& v) const { return !v.paused && state(v) == AL_STOPPED; }

    void release(Voice& v) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        v.busy = false;
        v.paused = false;
        v.clip.reset();
        v.owner.reset();
        v.owned = false;
        ++v.generation;
    }

    // Prefers a free voice, then one that has ended but is not yet collected, then the one-shot
    // that started first. Sources' own clips are never cut off; if they hold every voice, the
    // result is null.
    Voice* take_voice() {
        for (Voice& v : voices)
            if (!v.busy) return &v;
        for (Voice& v : voices)
            if (finished(v)) {
                release(v);
                return &v;
            }
        Voice* oldest = nullptr;
        for (Voice& v : voices)
            if (v.one_shot && (!oldest || v.started < oldest->started)) oldest = &v;
        if (oldest) {
            log::debug("audio: all {} voices busy; '{}' gives way", voices.size(), oldest->clip->name());
            release(*oldest);
            return oldest;
        }
        // Logged once in the system's life, since the flag is never reset.
        if (!warned_full) {
            log::warning("audio: all {} voices are held by playing sources; a sound was dropped", voices.size());
            warned_full = true;
        }
        return nullptr;
    }

    // Returns the clip's buffer, uploading the samples on first use so that later plays share
    // them. Returns 0 on failure and caches nothing, so the next start tries again.
    ALuint buffer_for(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers.find(clip->id());
        if (it != buffers.end()) return it->second.name;
        Buffer b;
        b.clip = clip;
        alGetError();
        alGenBuffers(1, &b.name);
        if (alGetError() != AL_NO_ERROR) return 0;
        const auto& samples = clip->samples();
        // OpenAL copies the samples. The size is in bytes: 100 stereo frames are 200 samples, or
        // 400 bytes.
        alBufferData(b.name, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                     ALsizei(samples.size() * sizeof(std::int16_t)), clip->sample_rate());
        if (alGetError() != AL_NO_ERROR) {
            log::warning("audio: '{}' could not be handed to the mixer", clip->name());
            alDeleteBuffers(1, &b.name);
            return 0;
        }
        buffers.emplace(clip->id(), b);
        return b.name;
    }

    void purge_buffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            // A busy voice holds its clip, and release() detaches the buffer before letting the
            // clip go. An expired clip therefore means no source still uses its buffer, and it can
            // be deleted.
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.name);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    void apply(Voice& v, const VoiceParams& p) {
        // Kept so that on_render() can apply them again for voices without an owner.
        v.params = p;
        const ALuint s = v.source;
        alSourcef(s, AL_GAIN, std::max(0.0f, finite_or(p.gain, 0)));
        alSourcef(s, AL_PITCH, std::clamp(finite_or(p.pitch, 1), 0.0f, 255.0f));
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        // The inverse model scales gain by reference / distance at a roll-off of 1, so a reference
        // of 1 heard from 4 units away gives 0.25. The reference must stay above 0, and the
        // maximum must not fall below it.
        const float reference = std::max(0.001f, finite_or(p.min_distance, 1));
        alSourcef(s, AL_REFERENCE_DISTANCE, reference);
        alSourcef(s, AL_MAX_DISTANCE, std::max(reference, finite_or(p.max_distance, 500)));
        alSourcef(s, AL_ROLLOFF_FACTOR, 1);
        // With the listener at x = 0 and the object at x = 10, a blend of 0.5 places the source at
        // x = 5; with a min_distance of 1 the gain is then 0.2 instead of 0.1.
        const float blend = std::clamp(finite_or(p.spatial_blend, 0), 0.0f, 1.0f);
        ALfloat at[3] = {0, 0, 0};
        if (blend <= 0 || v.clip->channels() == 2) {
            // Relative to the listener, the zero position is the listener itself, so there is
            // neither direction nor fading.
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        } else {
            // Part-way blends bring the sound proportionally closer to the listener: louder and
            // less to one side, reaching the unpositioned sound at 0.
            to_al(listener_position + (p.position - listener_position) * blend, at);
            alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        }
        alSourcefv(s, AL_POSITION, at);
    }
};

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    // The defaults are copied once, before the output opens; a later set_defaults() affects only
    // systems made after it.
    impl_->settings = defaults();
    impl_->open();
}

AudioSystem::~AudioSystem() { impl_->close(); }

void AudioSystem::set_defaults(const AudioSettings& settings) {
    std::lock_guard lock(defaults_mutex);
    default_settings = settings;
}

AudioSettings AudioSystem::defaults() {
    std::lock_guard lock(defaults_mutex);
    return default_settings;
}

bool AudioSystem::silent() const { return impl_->silent(); }
AudioOutput AudioSystem::output() const { return impl_->out.kind; }
const std::string& AudioSystem::output_name() const { return impl_->out.name; }
int AudioSystem::voice_limit() const { return int(impl_->voices.size()); }
int AudioSystem::sample_rate() const { return impl_->out.sample_rate; }

// Paused voices count, as they still hold their slot; ended ones that on_render() has yet to
// collect do not.
int AudioSystem::active_voices() const {
    impl_->make_current();
    return int(std::count_if(impl_->voices.begin(), impl_->voices.end(),
                             [&](const Voice& v) { return v.busy && !impl_->finished(v); }));
}

void AudioSystem::set_master_volume(float volume) {
    master_volume_ = std::max(0.0f, finite_or(volume, 0));
    apply_listener();
}

VoiceId AudioSystem::start_voice(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, bool one_shot,
                                 Ref<AudioSource> owner, float owner_scale) {
    if (impl_->silent() || !clip || clip->frames() == 0) return 0;
    impl_->make_current();
    // The buffer comes before the voice, so a clip that cannot be uploaded does not cost a playing
    // one-shot its place.
    const ALuint buffer = impl_->buffer_for(clip);
    if (!buffer) return 0;
    Voice* v = impl_->take_voice();
    if (!v) return 0;
    v->busy = true;
    v->one_shot = one_shot;
    v->paused = false;
    v->started = ++impl_->start_counter;
    v->clip = std::move(clip);
    v->owned = owner.get() != nullptr;
    v->owner = owner;
    v->scale = owner_scale;
    // OpenAL accepts a change of buffer only on a source that is neither playing nor paused.
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, ALint(buffer));
    // Applied before playing, so the first sample already has the right gain and place. It reads
    // the voice's clip, which must be set by now.
    impl_->apply(*v, params);
    alSourcePlay(v->source);
    return Impl::id_of(std::size_t(v - impl_->voices.data()), *v);
}

void AudioSystem::update_voice(VoiceId voice, const VoiceParams& params) {
    impl_->make_current();
    if (Voice* v = impl_->find(voice)) impl_->apply(*v, params);
}

void AudioSystem::stop_voice(VoiceId voice) {
    impl_->make_current();
    if (Voice* v = impl_->find(voice)) impl_->release(*v);
}

void AudioSystem::pause_voice(VoiceId voice) {
    impl_->make_current();
    Voice* v = impl_->find(voice);
    // Only a sounding voice may be marked paused: finished() is false for a paused voice, so
    // marking one that had already ended would keep its slot from being collected.
    if (!v || v->paused || impl_->state(*v) != AL_PLAYING) return;
    alSourcePause(v->source);
    v->paused = true;
}

void AudioSystem::resume_voice(VoiceId voice) {
    impl_->make_current();
    Voice* v = impl_->find(voice);
    if (!v || !v->paused) return;
    // On a paused source this goes on from where it was held.
    alSourcePlay(v->source);
    v->paused = false;
}

bool AudioSystem::voice_playing(VoiceId voice) const {
    impl_->make_current();
    const Voice* v = impl_->find(voice);
    // An ended voice stays busy until the next on_render(), so OpenAL's state is checked as well.
    return v && !v->paused && impl_->state(*v) == AL_PLAYING;
}

bool AudioSystem::voice_paused(VoiceId voice) const {
    const Voice* v = impl_->find(voice);
    return v && v->paused;
}

// ---- listener -------------------------------------------------------------------------------------

void AudioSystem::add_listener(AudioListener& listener) {
    // Removing first prevents duplicates and moves a listener that is added again to the end,
    // where listener() looks first.
    remove_listener(listener);
    impl_->listeners.emplace_back(&listener);
    apply_listener();
}

void AudioSystem::remove_listener(AudioListener& listener) {
    // References whose listener has gone are swept out too. The pose is refreshed by the next
    // on_render().
    std::erase_if(impl_->listeners, [&](const Ref<AudioListener>& l) { return !l || l.get() == &listener; });
}

AudioListener* AudioSystem::listener() const {
    // The most recently added listener that is still active wins; when it is disabled, the one
    // before takes over.
    for (auto it = impl_->listeners.rbegin(); it != impl_->listeners.rend(); ++it)
        if (AudioListener* l = it->get(); l && l->is_active_and_enabled()) return l;
    return nullptr;
}

void AudioSystem::apply_listener() {
    if (impl_->silent()) return;
    impl_->make_current();
    AudioListener::Pose pose;
    if (AudioListener* l = listener()) pose = l->pose();
    // Remembered for apply(), which measures part-way blends from it.
    impl_->listener_position = pose.position;
    ALfloat at[3], orientation[6];
    to_al(pose.position, at);
    to_al(pose.forward, orientation);
    to_al(pose.up, orientation + 3);
    alListenerfv(AL_POSITION, at);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, master_volume_);
}

// ---- frame update ---------------------------------------------------------------------------------

void AudioSystem::on_render() {
    if (impl_->silent()) return;
    impl_->make_current();
    // The listener comes first, because placing the voices below uses its new position.
    apply_listener();
    for (Voice& v : impl_->voices) {
        if (!v.busy) continue;
        if (v.owned) {
            AudioSource* owner = v.owner.get();
            if (!owner) {
                impl_->release(v);
                continue;
            }
            // Asking the owner again each frame picks up its movement; its own clip and a one-shot
            // differ in looping and scale.
            impl_->apply(v, owner->voice_params(!v.one_shot, v.scale));
        } else {
            impl_->apply(v, v.params);  // the listener may have moved
        }
        // Releasing ended voices also drops their hold on the clip, which lets the purge below
        // find it expired.
        if (impl_->finished(v)) impl_->release(v);
    }
    if (++impl_->frames_since_purge >= 300) {
        impl_->frames_since_purge = 0;
        impl_->purge_buffers();
    }
    if (impl_->out.kind == AudioOutput::frame_clocked) {
        // At 44100 Hz a 0.016 s frame is owed 705.6 sample frames: 705 are rendered and 0.6 is
        // carried, so the next gets 706.2 and renders 706.
        const double wanted = double(engine_.time().unscaled_delta()) * impl_->out.sample_rate + impl_->clock_carry;
        const auto frames = std::size_t(std::clamp(wanted, 0.0, double(impl_->out.sample_rate)));
        // A frame longer than one second renders one second, and the rest is dropped instead of
        // carried.
        impl_->clock_carry = wanted > double(impl_->out.sample_rate) ? 0 : wanted - double(frames);
        // Two floats per sample frame, for stereo. The mix is not read afterwards; rendering it is
        // what moves the voices on.
        impl_->scratch.resize(frames * 2);
        if (frames) impl_->out.render_samples(impl_->out.device, impl_->scratch.data(), ALCsizei(frames));
    }
}

// ---- capture --------------------------------------------------------------------------------------

std::vector<float> AudioSystem::render(std::size_t frames) {
    std::vector<float> out(frames * 2, 0.0f);
    // Any output other than capture, or no output at all, yields silence of the requested length.
    if (impl_->out.kind != AudioOutput::capture || impl_->silent() || frames == 0) return out;
    impl_->make_current();
    impl_->out.render_samples(impl_->out.device, out.data(), ALCsizei(frames));
    return out;
}

}  // namespace platform::audio
