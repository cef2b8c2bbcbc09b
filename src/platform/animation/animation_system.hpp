// The animation phase of the frame: advances every active, enabled Animator and Timeline, in the
// order they were enabled. Created on first use by those components.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/engine_system.hpp"
#include "platform/runtime/object.hpp"

namespace platform {
class Engine;
}

namespace platform::animation {

class Animator;
class Timeline;

class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}

    void on_animate(float dt) override;

    void add(Animator& animator);
    void remove(Animator& animator);
    void add(Timeline& timeline);
    void remove(Timeline& timeline);
    std::size_t animator_count() const;

private:
    // Handles, so an item destroyed without leaving the list is skipped rather than touched.
    template <class T> static void add_to(std::vector<Ref<T>>& list, T& item);
    template <class T> static void remove_from(std::vector<Ref<T>>& list, T& item);
    template <class T> static void compact(std::vector<Ref<T>>& list);

    Engine& engine_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Timeline>> timelines_;
};

}  // namespace platform::animation
