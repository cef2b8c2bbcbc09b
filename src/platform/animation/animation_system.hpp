// The animation phase of the frame: advances every active, enabled Animator and Timeline, in the
// order they were enabled. Created on first use by those components.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/engine_system.hpp"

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
    std::size_t animator_count() const { return animators_.size() - removed_animators_; }

private:
    template <class T> static void add_to(std::vector<T*>& list, T& item);
    template <class T> static void remove_from(std::vector<T*>& list, T& item, std::size_t& removed);
    template <class T> static void compact(std::vector<T*>& list, std::size_t& removed);

    Engine& engine_;
    std::vector<Animator*> animators_;
    std::vector<Timeline*> timelines_;
    std::size_t removed_animators_ = 0;
    std::size_t removed_timelines_ = 0;
};

}  // namespace platform::animation
