// The audio system: owns the output device, a fixed pool of voices (one sounding clip each) and
// the listener placement. Obtained with engine.system<AudioSystem>(); sources create it on first
// use. Sound plays on regardless of the time scale.
//
// Output, in order: the environment's default device (ALSOFT_DRIVERS is honoured); on a machine
// with no visible sound output the silent "null" driver is chosen before the first open; if no
// device opens, a silent mixer clocked by the engine's frames. If even that fails, the system is
// silent and every call is a harmless no-op.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/vector.hpp"
#include "platform/runtime/engine_system.hpp"
#include "platform/runtime/object.hpp"

namespace platform::audio {

class AudioClip;
class AudioSource;
class AudioListener;

enum class AudioOutput {
    automatic,      // the default device, else the frame-clocked mixer (see above)
    frame_clocked,  // silent mixer advanced by the engine's real frame time: reproducible runs
    capture,        // silent mixer advanced only by render(): tests measure what it returns
    none,           // no output at all
};

struct AudioSettings {
    AudioOutput output = AudioOutput::automatic;
    int voice_limit = 32;
    int sample_rate = 44100;  // of the frame-clocked and capture mixers
};

// How one voice sounds; re-applied every frame from its source.
struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    float spatial_blend = 0;  // 0 plays unpositioned (2D), 1 at `position` (3D)
    Vec3 position{};
    float min_distance = 1;    // full volume up to here
    float max_distance = 500;  // no further fall-off beyond here
};

// A voice handle; stale once the voice ends or is taken for another sound. 0 is no voice.
using VoiceId = std::uint64_t;

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    // Settings for systems created from now on (the running one keeps its own).
    static void set_defaults(const AudioSettings& settings);
    static AudioSettings defaults();

    Engine& engine() const { return engine_; }
    bool silent() const;
    AudioOutput output() const;
    // The device's name ("No Output" for the null driver), or a description of the mixer.
    const std::string& output_name() const;

    float master_volume() const { return master_volume_; }
    void set_master_volume(float volume);

    int voice_limit() const;
    // Voices that are playing or paused.
    int active_voices() const;

    // ---- voices (used by AudioSource and play_clip_at_point) ----------------------------------
    // Starts `clip` on a free voice. When all are busy the oldest one-shot is taken over; voices
    // of sources' own clips are never taken. Returns 0 when nothing could start.
    VoiceId start_voice(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, bool one_shot,
                        Ref<AudioSource> owner = {}, float owner_scale = 1);
    void update_voice(VoiceId voice, const VoiceParams& params);
    void stop_voice(VoiceId voice);
    void pause_voice(VoiceId voice);
    void resume_voice(VoiceId voice);
    bool voice_playing(VoiceId voice) const;
    bool voice_paused(VoiceId voice) const;

    // ---- listener ------------------------------------------------------------------------------
    void add_listener(AudioListener& listener);
    void remove_listener(AudioListener& listener);
    // The listener in use: the most recently enabled one still enabled; null without one.
    AudioListener* listener() const;

    // ---- capture output ------------------------------------------------------------------------
    int sample_rate() const;
    // Mixes the next `frames` frames and returns them as interleaved stereo floats (left, right).
    // Only the capture output renders; others return silence of that length.
    std::vector<float> render(std::size_t frames);

    void on_render() override;

private:
    struct Impl;
    void apply_listener();

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    float master_volume_ = 1;
};

}  // namespace platform::audio
