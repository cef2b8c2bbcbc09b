// Moves every playing emitter's particles once a frame, on the CPU, after the frame steps: new
// ones are emitted, old ones age, fall, slow down and die. A budget shared by all emitters keeps
// a crowd of explosions from costing more than a fixed number of sprites.
#pragma once

#include <vector>

#include "platform/math/random.hpp"
#include "platform/runtime/engine_system.hpp"

namespace platform::effects {

class ParticleEmitter;

class ParticleSystem : public EngineSystem {
public:
    // Live particles in all, over every emitter.
    static constexpr int total_cap = 4096;

    explicit ParticleSystem(Engine& engine) : engine_(engine) {}

    void add(ParticleEmitter& emitter);
    void remove(ParticleEmitter& emitter);
    const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }
    int live_particles() const { return live_; }

    // One step of `dt` scaled seconds for every emitter.
    void simulate(float dt);
    void on_animate(float dt) override { simulate(dt); }

private:
    void step(ParticleEmitter& emitter, float dt);
    void emit(ParticleEmitter& emitter, int count);

    Engine& engine_;
    std::vector<ParticleEmitter*> emitters_;
    int live_ = 0;
    // Of its own, so effects never shift the game's seeded random numbers.
    Random random_{0x5eed'f1a5};
};

}  // namespace platform::effects
