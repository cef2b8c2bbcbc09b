// An audio source on a scene object: one clip of its own (play, stop, pause, loop) plus any
// number of overlapping one-shots. Volume, pitch and mute apply to both at once, from the next
// mixed sample on. With a spatial blend of 1 the sound comes from the object's position and
// fades with distance (full volume within min_distance, inverse fall-off out to max_distance);
// with 0 it plays unpositioned, as music and clicks do.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_system.hpp"
#include "platform/runtime/component.hpp"

namespace platform {
class Engine;
}

namespace platform::audio {

class AudioClip;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    bool play_on_awake = true;  // play the clip whenever the source is enabled

    std::shared_ptr<const AudioClip> clip() const { return clip_; }
    // A different clip stops the source's own clip; one-shots go on.
    void set_clip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    void set_volume(float volume);  // 0 silent … 1 full; negative reads as 0
    // Grows whenever any source's volume changes: a follower that set its source and has seen
    // no change since knows the source still holds what it set, without reading it.
    static std::uint64_t volume_changes() { return volume_changes_; }
    // The source's place in the mix, set by the scene: it scales the volume, so a component or a
    // volume setting may drive the volume while the mix keeps each sound's level.
    float mix_gain() const { return mix_gain_; }
    void set_mix_gain(float gain);  // negative reads as 0
    float pitch() const { return pitch_; }
    void set_pitch(float pitch);  // playback rate: 2 plays an octave up and twice as fast
    bool loop() const { return loop_; }
    void set_loop(bool loop);
    bool mute() const { return mute_; }
    void set_mute(bool mute);
    float spatial_blend() const { return spatial_blend_; }
    void set_spatial_blend(float blend);  // clamped to 0 … 1
    float min_distance() const { return min_distance_; }
    void set_min_distance(float distance);
    float max_distance() const { return max_distance_; }
    void set_max_distance(float distance);

    // Starts the clip from its beginning (restarting it if it was playing). Like play_one_shot,
    // does nothing (but warn) while the source is disabled or its object inactive.
    void play();
    // Plays `clip` once, overlapping whatever already sounds on this source.
    void play_one_shot(std::shared_ptr<const AudioClip> clip, float volume_scale = 1);
    // Stops the clip and every one-shot.
    void stop();
    // Holds the clip where it is; unpause (or play) goes on from there / from the start.
    void pause();
    void unpause();
    // The clip or a one-shot is sounding (paused does not count).
    bool is_playing() const;
    bool is_paused() const;

    // Plays `clip` once at a world point, at full volume within 1 unit, with no source needed.
    static void play_clip_at_point(Engine& engine, std::shared_ptr<const AudioClip> clip, Vec3 position,
                                   float volume = 1);

    // What the source's voices sound like now: its own clip, or a one-shot of volume `scale`.
    VoiceParams voice_params(bool own_clip, float scale) const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    AudioSystem* system() const;
    bool can_play() const;
    void refresh_voices();
    void prune_one_shots() const;

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    static inline std::uint64_t volume_changes_ = 0;
    float mix_gain_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    float spatial_blend_ = 0;
    float min_distance_ = 1;
    float max_distance_ = 500;

    VoiceId voice_ = 0;
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    mutable std::vector<OneShot> one_shots_;
};

}  // namespace platform::audio
