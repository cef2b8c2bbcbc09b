// The animation phase for a crowd of characters: each runs the example controller (idle / walk /
// run blend by speed, a punch on a trigger, a carrying layer), poses five limbs and calls its
// footstep events, while game code sets its parameters by hash every frame.
#include <benchmark/benchmark.h>

#include "platform/animation/animation_event.hpp"
#include "platform/animation/animation_system.hpp"
#include "platform/animation/animator.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace {

struct StepCounter : platform::Component {
    int steps = 0;
    void OnFootstep(platform::animation::AnimationEvent e) { steps += e.clip_weight > 0.5f; }
    void OnCollider() {}
    void ResetAttack() {}
};

}  // namespace

AXESTORM_REGISTER_COMPONENT(StepCounter) {
    type.method("OnFootstep", &StepCounter::OnFootstep)
        .method("OnCollider", &StepCounter::OnCollider)
        .method("ResetAttack", &StepCounter::ResetAttack);
}

namespace {

using platform::animation::Animator;

struct Crowd {
    platform::Engine engine;
    std::vector<Animator*> animators;
    int speed = Animator::string_to_hash("Speed");
    int grounded = Animator::string_to_hash("Grounded");
    int punch = Animator::string_to_hash("Punch");
    std::uint64_t frame = 0;

    explicit Crowd(int count) {
        platform::log::set_echo(false);
        engine.time().set_fixed_delta(1e9);  // no physics steps
        auto controller = platform::Assets::load<platform::animation::AnimatorController>("animation/example.json");
        for (int i = 0; i < count; ++i) {
            auto& character = engine.create_object("Hero");
            auto& body = engine.create_object("Body", &character);
            for (const char* limb : {"LegL", "LegR", "ArmL", "ArmR"}) engine.create_object(limb, &body);
            character.add_component<StepCounter>();
            auto& animator = character.add_component<Animator>();
            animator.set_controller(controller);
            if (i % 4 == 0) animator.set_layer_weight(1, 1);  // some carry something
            animators.push_back(&animator);
        }
        engine.frame(1.0 / 60);
    }

    // What the characters' controllers do every frame: speed, ground flag, now and then a punch.
    void drive() {
        ++frame;
        for (std::size_t i = 0; i < animators.size(); ++i) {
            Animator& a = *animators[i];
            a.set_float(speed, float((frame + i * 7) % 120) / 20.0f);  // idle … run and back
            a.set_bool(grounded, true);
            if ((frame + i) % 90 == 0) a.set_trigger(punch);
        }
    }
};

// The animation phase alone: state machines, blends, poses and events of every character.
void BM_AnimationPhase(benchmark::State& state) {
    Crowd crowd(int(state.range(0)));
    auto& system = crowd.engine.system<platform::animation::AnimationSystem>();
    for (auto _ : state) {
        crowd.drive();
        system.on_animate(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["time_per_character"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimationPhase)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A whole engine frame with the same crowd, for the share animation takes of it.
void BM_EngineFrameWithCrowd(benchmark::State& state) {
    Crowd crowd(int(state.range(0)));
    for (auto _ : state) {
        crowd.drive();
        crowd.engine.frame(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrameWithCrowd)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
