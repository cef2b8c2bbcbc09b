// Shared set-up for the animation tests: an engine, a small rig of named children, controllers
// written inline, and a component that records the animation events it receives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/animation/animation_event.hpp"
#include "platform/animation/animator.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/services/log.hpp"

namespace test {

// Records every event call: "Name w=<clip weight> clip=<clip>".
class EventSink : public platform::Component {
public:
    std::vector<std::string> calls;
    std::vector<platform::animation::AnimationEvent> received;

    void OnStep(platform::animation::AnimationEvent e) {
        calls.push_back(fmt::format("OnStep w={} clip={}", e.clip_weight, e.clip_name));
        received.push_back(e);
    }
    void Ping() { calls.push_back("Ping"); }
    void Amount(float v) { calls.push_back(fmt::format("Amount {}", v)); }
};

// Warnings logged while a test runs.
class LogWatch {
public:
    LogWatch() : start_(platform::log::last_sequence()) {}
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& e : platform::log::since(start_))
            if (e.level == platform::log::Level::warning) out.push_back(e.text);
        return out;
    }

private:
    std::uint64_t start_;
};

class AnimationTest : public ::testing::Test {
protected:
    platform::Engine engine;
    platform::GameObject* character = nullptr;
    platform::GameObject* body = nullptr;
    platform::GameObject* arm = nullptr;
    platform::GameObject* other = nullptr;

    // character / Body / Arm, and character / Other (never animated).
    platform::animation::Animator& make_character(const std::string& controller_json, const std::string& name = "Hero") {
        character = &engine.create_object(name);
        body = &engine.create_object("Body", character);
        arm = &engine.create_object("Arm", body);
        other = &engine.create_object("Other", character);
        auto& animator = character->add_component<platform::animation::Animator>();
        animator.set_controller(platform::animation::AnimatorController::parse(controller_json, "test.json"));
        return animator;
    }

    void frames(int n, double dt = 0.1) { engine.run_frames(n, dt); }
};

}  // namespace test
