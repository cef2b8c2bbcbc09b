// A burst or a stream of small camera-facing sprites: fire, smoke, dust, sparks, trails.
//
// The emitter only describes its effect and keeps its live particles; the ParticleSystem moves
// them every frame and the renderer draws them after the opaque scene. An effect stops with its
// object: disabling the emitter, deactivating its object or destroying it removes its live
// particles at once, so nothing keeps burning where a wreck was taken away.
#pragma once

#include <string>
#include <vector>

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

namespace platform::effects {

enum class ParticleBlend { additive, alpha };

struct Particle {
    Vec3 position;  // world space, or the emitter's own frame when it simulates in local space
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size_scale = 1;  // each particle a little bigger or smaller than the curve
};

class ParticleEmitter : public Component {
public:
    // No emitter keeps more particles than this, whatever its data asks.
    static constexpr int hard_cap = 512;

    int burst_count = 0;        // emitted at once when it starts playing
    float rate = 0;             // particles per second while it plays
    float duration = 1;         // seconds a non-looping emitter emits at `rate`
    bool loop = false;          // emits at `rate` for as long as it plays
    bool play_on_enable = true;
    int max_particles = 128;    // this emitter's own cap (clamped to hard_cap)
    float lifetime_min = 0.5f, lifetime_max = 1.0f;
    float speed_min = 1, speed_max = 2;
    Vec3 direction{0, 1, 0};    // in the object's frame
    float spread = 180;         // degrees around `direction`; 180 sends them every way
    float emit_radius = 0;      // particles start within this distance of the object
    float gravity = 0;          // metres per second², downwards; negative rises
    float drag = 0;             // fraction of speed lost per second
    float start_size = 0.5f, end_size = 0.5f;
    Color start_color{1, 1, 1, 1};
    Color end_color{1, 1, 1, 0};
    ParticleBlend blend = ParticleBlend::additive;
    bool world_space = true;    // false: particles follow the object as it moves
    // A name animation events and messages play this emitter by: PlayCue("land") plays the
    // emitters of the object whose cue is "land" and leaves its other emitters alone.
    std::string cue;

    void Play();  // restarts: a new burst and `duration` of emission
    void Stop();  // no more emission; live particles finish their lives
    void Clear(); // no more emission and no live particles
    void PlayCue(std::string name);
    bool playing() const { return playing_; }
    bool alive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    int cap() const;

    // Size and colour of a particle at its age.
    float size_of(const Particle& p) const;
    Color color_of(const Particle& p) const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class ParticleSystem;
    std::vector<Particle> particles_;
    bool playing_ = false;
    int pending_burst_ = 0;
    float emitted_for_ = 0;   // seconds of emission so far this play
    float rate_carry_ = 0;    // fraction of a particle owed from the last frame
    bool registered_ = false;  // on the particle system's list; the system keeps it
};

}  // namespace platform::effects
