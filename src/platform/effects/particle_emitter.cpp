/*
 * Holds the playback state of one emitter and works out how its particles look at their age. Play
 * only arms the burst and the timers and puts the emitter on the ParticleSystem's list; the
 * particles appear when the system next steps it. Stop leaves it listed until its last particle
 * dies, while Clear takes it off at once. The registered flag is shared with the system and must
 * match the list.
 */
#include "platform/effects/particle_emitter.hpp"

#include <algorithm>

#include "platform/effects/particle_system.hpp"
#include "platform/math/helpers.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

namespace platform::effects {

// A negative max_particles gives 0, so nothing is emitted, and 2000 gives 512. Lowering it during
// play removes no live particles; it just blocks new ones until enough have died.
int ParticleEmitter::cap() const { return std::clamp(max_particles, 0, hard_cap); }

// Particles from an earlier play stay alive and count towards the cap, so a quick restart may get
// less than its full burst.
void ParticleEmitter::Play() {
    playing_ = true;
    pending_burst_ = std::max(burst_count, 0);
    emitted_for_ = 0;
    rate_carry_ = 0;
    if (!registered_ && is_active_and_enabled()) engine().system<ParticleSystem>().add(*this);
}

void ParticleEmitter::Stop() {
    playing_ = false;
    pending_burst_ = 0;
}

void ParticleEmitter::Clear() {
    Stop();
    // Removal must come before the particles are cleared: the system subtracts their number from
    // its live total, and an emptied list would leave that total too high.
    if (auto* system = registered_ ? engine().find_system<ParticleSystem>() : nullptr) system->remove(*this);
    registered_ = false;  // also when its engine's system is already gone
    particles_.clear();
}

// An emitter without a cue never answers, not even to an empty name.
void ParticleEmitter::PlayCue(std::string name) {
    if (!cue.empty() && name == cue && is_active_and_enabled()) Play();
}

namespace {
// How far through its life a particle is, 0 … 1.
float life_fraction(const Particle& p) { return p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f; }
}  // namespace

float ParticleEmitter::size_of(const Particle& p) const {
    const float t = life_fraction(p);
    // With sizes 0.5 to 0.1, a particle a quarter through its life has 0.4, and a size_scale of
    // 1.25 makes that 0.5.
    return (start_size + (end_size - start_size) * t) * p.size_scale;
}

Color ParticleEmitter::color_of(const Particle& p) const {
    const float t = life_fraction(p);
    return {start_color.r + (end_color.r - start_color.r) * t, start_color.g + (end_color.g - start_color.g) * t,
            start_color.b + (end_color.b - start_color.b) * t, start_color.a + (end_color.a - start_color.a) * t};
}

void ParticleEmitter::on_enable() {
    if (play_on_enable) Play();
}

void ParticleEmitter::on_disable() { Clear(); }

// Harmless after on_disable has already cleared: the flag is then false, so the system is not
// asked again.
void ParticleEmitter::on_destroy() { Clear(); }

namespace {
// The initializer runs for its side effect, registering the enum's names during static
// initialization; the bool's value is not used.
const bool blend_enum = [] {
    register_enum<ParticleBlend>("ParticleBlend", {{"Additive", ParticleBlend::additive}, {"Alpha", ParticleBlend::alpha}});
    return true;
}();
}  // namespace

}  // namespace platform::effects

using platform::effects::ParticleEmitter;
AXESTORM_REGISTER_TYPE_NAMED(ParticleEmitter, "ParticleEmitter") {
    type.field("burst_count", &ParticleEmitter::burst_count)
        .field("rate", &ParticleEmitter::rate)
        .field("duration", &ParticleEmitter::duration)
        .field("loop", &ParticleEmitter::loop)
        .field("play_on_enable", &ParticleEmitter::play_on_enable)
        .field("max_particles", &ParticleEmitter::max_particles)
        .field("lifetime_min", &ParticleEmitter::lifetime_min)
        .field("lifetime_max", &ParticleEmitter::lifetime_max)
        .field("speed_min", &ParticleEmitter::speed_min)
        .field("speed_max", &ParticleEmitter::speed_max)
        .field("direction", &ParticleEmitter::direction)
        .field("spread", &ParticleEmitter::spread)
        .field("emit_radius", &ParticleEmitter::emit_radius)
        .field("gravity", &ParticleEmitter::gravity)
        .field("drag", &ParticleEmitter::drag)
        .field("start_size", &ParticleEmitter::start_size)
        .field("end_size", &ParticleEmitter::end_size)
        .field("start_color", &ParticleEmitter::start_color)
        .field("end_color", &ParticleEmitter::end_color)
        .field("blend", &ParticleEmitter::blend)
        .field("world_space", &ParticleEmitter::world_space)
        .field("cue", &ParticleEmitter::cue)
        .method("Play", &ParticleEmitter::Play)
        .method("Stop", &ParticleEmitter::Stop)
        .method("Clear", &ParticleEmitter::Clear)
        .method("PlayCue", &ParticleEmitter::PlayCue);
}
