#include "platform/effects/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "platform/effects/particle_emitter.hpp"
#include "platform/math/helpers.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/transform.hpp"

namespace platform::effects {

// The emitter's own flag says whether it is on the list, so adding never searches it.
void ParticleSystem::add(ParticleEmitter& emitter) {
    if (emitter.registered_) return;
    emitter.registered_ = true;
    emitters_.push_back(&emitter);
}

void ParticleSystem::remove(ParticleEmitter& emitter) {
    if (!emitter.registered_) return;
    emitter.registered_ = false;
    live_ -= int(emitter.particles_.size());
    emitters_.erase(std::find(emitters_.begin(), emitters_.end(), &emitter));
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    // Finished emitters leave the list, the rest keeping their order, in one pass however many
    // finish together; they come back when played again.
    std::size_t kept = 0;
    for (ParticleEmitter* emitter : emitters_) {
        step(*emitter, dt);
        if (emitter->alive()) emitters_[kept++] = emitter;
        else emitter->registered_ = false;
    }
    emitters_.resize(kept);
}

void ParticleSystem::step(ParticleEmitter& e, float dt) {
    // Age and move what is there; the dead are swapped out. An emitter with none left (most
    // of a crowd's, once the budget is spent) does not read its object's placement at all.
    auto& ps = e.particles_;
    const Vec3 fall{0, -e.gravity * dt, 0};
    const Vec3 fall_here = e.world_space || ps.empty() ? fall : e.transform().rotation().inverse() * fall;
    const float keep = std::max(0.0f, 1.0f - e.drag * dt);
    for (std::size_t i = 0; i < ps.size();) {
        Particle& p = ps[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = ps.back();
            ps.pop_back();
            --live_;
            continue;
        }
        p.velocity = (p.velocity + fall_here) * keep;
        p.position = p.position + p.velocity * dt;
        ++i;
    }

    if (!e.playing_) return;
    int count = e.pending_burst_;
    e.pending_burst_ = 0;
    if (e.rate > 0) {
        const float span = e.loop ? dt : std::clamp(e.duration - e.emitted_for_, 0.0f, dt);
        const float owed = e.rate * span + e.rate_carry_;
        const int whole = int(owed);
        e.rate_carry_ = owed - float(whole);
        count += whole;
    }
    e.emitted_for_ += dt;
    emit(e, count);
    if (!e.loop && (e.rate <= 0 || e.emitted_for_ >= e.duration)) e.playing_ = false;
}

void ParticleSystem::emit(ParticleEmitter& e, int count) {
    count = std::min({count, e.cap() - int(e.particles_.size()), total_cap - live_});
    if (count <= 0) return;
    const Transform& t = e.transform();
    const Quat rotation = e.world_space ? t.rotation() : Quat::identity();
    const Vec3 origin = e.world_space ? t.position() : Vec3{};
    Vec3 axis = length_squared(e.direction) > 1e-8f ? normalized(e.direction) : Vec3{0, 1, 0};
    axis = rotation * axis;
    // Two axes across the main direction, to lean each particle off it within the spread.
    const Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 side = normalized(cross(helper, axis));
    const Vec3 other = cross(axis, side);
    const float spread = clamp(e.spread, 0.0f, 180.0f) * deg2rad;
    const float lifetime_low = std::max(0.01f, std::min(e.lifetime_min, e.lifetime_max));
    const float lifetime_high = std::max(lifetime_low, e.lifetime_max);
    for (int n = 0; n < count; ++n) {
        // Evenly over the spherical cap within `spread` of the axis.
        const float cos_tilt = 1 - random_.value() * (1 - std::cos(spread));
        const float sin_tilt = std::sqrt(std::max(0.0f, 1 - cos_tilt * cos_tilt));
        const float turn = random_.value() * 6.2831853f;
        const Vec3 way = axis * cos_tilt + side * (sin_tilt * std::cos(turn)) + other * (sin_tilt * std::sin(turn));
        Particle p;
        p.position = origin + rotation * (random_.inside_unit_sphere() * e.emit_radius);
        p.velocity = way * random_.range(e.speed_min, std::max(e.speed_min, e.speed_max));
        p.lifetime = random_.range(lifetime_low, lifetime_high);
        p.size_scale = random_.range(0.75f, 1.25f);
        e.particles_.push_back(p);
    }
    live_ += count;
}

}  // namespace platform::effects
