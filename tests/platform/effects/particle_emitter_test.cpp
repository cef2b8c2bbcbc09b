// Emitters moved by the particle system: caps, lifetimes, and effects stopping with their objects.
#include <gtest/gtest.h>

#include "platform/effects/particle_emitter.hpp"
#include "platform/effects/particle_system.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/value.hpp"

using namespace platform;
using namespace platform::effects;

namespace {

// Drives particle emitters through engine frames and checks what they and the particle system then
// hold. The helpers set up an emitter and call Play; its particles are counted after frames have
// run, so tests step time at 60 frames a second first. Several tests compare an emitter's own list
// with the system's live count, and the two have to agree.
struct ParticleTest : ::testing::Test {
    Engine engine;
    ParticleSystem& system = engine.system<ParticleSystem>();

    ParticleEmitter& add_emitter(int burst, float rate, bool loop, int cap = 128) {
        GameObject& o = engine.create_object("Effect");
        ParticleEmitter& e = o.add_component<ParticleEmitter>();
        e.burst_count = burst;
        e.rate = rate;
        e.loop = loop;
        e.max_particles = cap;
        e.lifetime_min = 0.4f;
        e.lifetime_max = 0.5f;
        e.Play();  // the hook has played it with the defaults already; this takes the settings above
        return e;
    }
    // One long-lived particle leaving at `speed` once played, after the caller's own settings.
    ParticleEmitter& add_one_particle(float speed) {
        // The helper has already called Play, and the caller calls it again after its own
        // settings. No frame runs in between, and the tests still find one particle, so the two
        // calls do not add up to two bursts.
        ParticleEmitter& e = add_emitter(1, 0, false);
        e.lifetime_min = e.lifetime_max = 5;
        e.speed_min = e.speed_max = speed;
        return e;
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.45 s is 27 frames and 0.02 s is one.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) engine.frame(1.0 / 60);
    }
};

TEST_F(ParticleTest, EmitterStaysWithinItsOwnCapAndTheHardCap) {
    struct Case {
        int burst;
        float rate;
        int cap;
        int expected_most;
    };
    // The first case overfills by burst, the second by rate (about 167 a frame against a cap of
    // 80), and the third asks for more than the hard cap allows. The peak has to equal the limit,
    // so emitting too few fails as well.
    for (const Case c : {Case{1000, 0, 50, 50}, Case{10, 10000, 80, 80}, Case{5000, 0, 100000, ParticleEmitter::hard_cap}}) {
        ParticleEmitter& e = add_emitter(c.burst, c.rate, true, c.cap);
        int most = 0;
        for (int i = 0; i < 30; ++i) {
            engine.frame(1.0 / 60);
            most = std::max(most, int(e.particles().size()));
        }
        EXPECT_EQ(most, c.expected_most) << "burst " << c.burst << " rate " << c.rate << " cap " << c.cap;
        e.Clear();
    }
    EXPECT_EQ(system.live_particles(), 0);
}

TEST_F(ParticleTest, AllEmittersTogetherStayWithinTheTotalCap) {
    for (int i = 0; i < 12; ++i) add_emitter(ParticleEmitter::hard_cap, 0, false, ParticleEmitter::hard_cap);
    engine.frame(1.0 / 60);
    int counted = 0;
    for (const ParticleEmitter* e : system.emitters()) counted += int(e->particles().size());
    EXPECT_EQ(counted, ParticleSystem::total_cap);
    EXPECT_EQ(system.live_particles(), counted);
}

TEST_F(ParticleTest, BurstIsGoneAfterItsLifetimeAndTheEmitterLeavesTheSystem) {
    ParticleEmitter& e = add_emitter(40, 0, false);
    engine.frame(1.0 / 60);
    EXPECT_EQ(e.particles().size(), 40u);
    EXPECT_FALSE(e.playing()) << "a burst without a rate plays once";
    // One frame plus 27 is about 0.47 s, between the lifetimes of 0.4 and 0.5 s. The 6 frames of
    // the next run bring it to about 0.57 s, past the longest.
    run(0.45f);
    EXPECT_LT(e.particles().size(), 40u) << "some die between the shortest and the longest lifetime";
    run(0.1f);
    EXPECT_TRUE(e.particles().empty());
    EXPECT_TRUE(system.emitters().empty());
    EXPECT_EQ(system.live_particles(), 0);

    e.Play();
    engine.frame(1.0 / 60);
    EXPECT_EQ(e.particles().size(), 40u) << "playing again bursts again";
}

TEST_F(ParticleTest, StreamEmitsForItsDurationAtItsRate) {
    ParticleEmitter& e = add_emitter(0, 60, false);
    // Particles outlive the one-second run, so the count is everything emitted: 60 a second for
    // 0.5 s is 30, give or take one for frame steps.
    e.lifetime_min = e.lifetime_max = 5;
    e.duration = 0.5f;
    run(1.0f);
    EXPECT_NEAR(double(e.particles().size()), 30.0, 1.0);
    EXPECT_FALSE(e.playing());
}

TEST_F(ParticleTest, DisablingDeactivatingOrDestroyingStopsTheEffectAtOnce) {
    enum class How { disable, deactivate, destroy };
    for (How how : {How::disable, How::deactivate, How::destroy}) {
        ParticleEmitter& e = add_emitter(0, 100, true);
        run(0.2f);
        ASSERT_FALSE(e.particles().empty());
        if (how == How::disable) e.set_enabled(false);
        if (how == How::deactivate) e.game_object().set_active(false);
        if (how == How::destroy) engine.destroy(e.game_object());
        // About 0.3 s have passed by the end of this run, less than the shortest lifetime of 0.4
        // s, so an empty list comes from the stop and not from age.
        run(0.1f);
        EXPECT_TRUE(system.emitters().empty()) << int(how);
        EXPECT_EQ(system.live_particles(), 0) << int(how);
        // A destroyed emitter must not be touched again, so its own list is read just in the other
        // two cases.
        if (how != How::destroy) {
            EXPECT_TRUE(e.particles().empty());
            engine.destroy(e.game_object());
            run(0.02f);
        }
    }
}

TEST_F(ParticleTest, StopLetsLiveParticlesFinish) {
    ParticleEmitter& e = add_emitter(0, 100, true);
    run(0.2f);
    e.Stop();
    const std::size_t live = e.particles().size();
    engine.frame(1.0 / 60);
    EXPECT_LE(e.particles().size(), live) << "nothing new after a stop";
    EXPECT_FALSE(e.particles().empty());
    run(0.6f);
    EXPECT_TRUE(e.particles().empty());
}

TEST_F(ParticleTest, GravityPullsDownDragSlowsAndLocalSpaceFollowsTheObject) {
    ParticleEmitter& e = add_one_particle(0);
    e.gravity = 10;
    e.Play();
    // Free fall for 0.5 s at 10 gives about 1.25 down, so the bound of 0.5 leaves room for the
    // frame steps.
    run(0.5f);
    ASSERT_EQ(e.particles().size(), 1u);
    EXPECT_LT(e.particles()[0].position.y, -0.5f);

    ParticleEmitter& slowed = add_one_particle(4);
    slowed.drag = 2;
    slowed.Play();
    run(1.0f);
    ASSERT_EQ(slowed.particles().size(), 1u);
    EXPECT_LT(length(slowed.particles()[0].velocity), 1.0f);

    ParticleEmitter& carried = add_one_particle(0);
    carried.world_space = false;
    carried.Play();
    engine.frame(1.0 / 60);
    carried.transform().set_position({10, 0, 0});
    engine.frame(1.0 / 60);
    EXPECT_NEAR(length(carried.particles()[0].position), 0.0f, 1e-4f) << "kept in the object's own frame";
}

TEST_F(ParticleTest, SizeAndColourFollowTheParticleAge) {
    ParticleEmitter& e = add_emitter(0, 0, false);
    e.start_size = 1;
    e.end_size = 3;
    e.start_color = {1, 0, 0, 1};
    e.end_color = {0, 0, 1, 0};
    Particle p;
    p.lifetime = 2;
    p.age = 1;
    EXPECT_FLOAT_EQ(e.size_of(p), 2);
    const Color mid = e.color_of(p);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    // Age 5 of 2 is a fraction of 2.5, which without a clamp would give 1 + 2 * 2.5 = 6.
    p.age = 5;
    EXPECT_FLOAT_EQ(e.size_of(p), 3) << "held at the end of the curve";
}

TEST_F(ParticleTest, CuePlaysOnlyTheEmittersNamedByIt) {
    GameObject& o = engine.create_object("Character");
    auto make = [&](const char* cue) -> ParticleEmitter& {
        ParticleEmitter& e = o.add_component<ParticleEmitter>();
        e.play_on_enable = false;
        e.burst_count = 5;
        e.cue = cue;
        return e;
    };
    ParticleEmitter& dust = make("land");
    ParticleEmitter& other = make("punch");
    ParticleEmitter& unnamed = make("");
    engine.frame(1.0 / 60);
    EXPECT_TRUE(dust.particles().empty()) << "nothing before its cue";
    // The message goes to the object that holds all three emitters, so the cue name alone decides
    // which one plays.
    engine.send_message(o, "PlayCue", Value("land"));
    engine.frame(1.0 / 60);
    EXPECT_EQ(dust.particles().size(), 5u);
    EXPECT_TRUE(other.particles().empty());
    EXPECT_TRUE(unnamed.particles().empty());
    engine.send_message(o, "PlayCue", Value(""));
    engine.frame(1.0 / 60);
    EXPECT_TRUE(unnamed.particles().empty()) << "an empty cue names nothing";
}

}  // namespace
