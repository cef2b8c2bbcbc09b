#include "platform/animation/animation_system.hpp"

#include "platform/animation/animator.hpp"
#include "platform/animation/timeline.hpp"
#include "platform/runtime/engine.hpp"

namespace platform::animation {

template <class T> void AnimationSystem::add_to(std::vector<T*>& list, T& item) {
    if (item.system_index_ >= 0) return;
    item.system_index_ = std::int32_t(list.size());
    list.push_back(&item);
}

template <class T> void AnimationSystem::remove_from(std::vector<T*>& list, T& item, std::size_t& removed) {
    if (item.system_index_ < 0) return;
    list[std::size_t(item.system_index_)] = nullptr;
    item.system_index_ = -1;
    ++removed;
}

template <class T> void AnimationSystem::compact(std::vector<T*>& list, std::size_t& removed) {
    if (removed == 0) return;
    std::size_t out = 0;
    for (T* item : list)
        if (item) {
            item->system_index_ = std::int32_t(out);
            list[out++] = item;
        }
    list.resize(out);
    removed = 0;
}

void AnimationSystem::add(Animator& animator) { add_to(animators_, animator); }
void AnimationSystem::remove(Animator& animator) { remove_from(animators_, animator, removed_animators_); }
void AnimationSystem::add(Timeline& timeline) { add_to(timelines_, timeline); }
void AnimationSystem::remove(Timeline& timeline) { remove_from(timelines_, timeline, removed_timelines_); }

void AnimationSystem::on_animate(float dt) {
    float real_dt = engine_.time().unscaled_delta();
    // Items enabled during this phase join in the next frame; removed ones leave a null behind.
    std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i];
        if (!a || a->game_object().destroy_pending()) continue;
        a->advance(a->unscaled_time ? real_dt : dt);
    }
    count = timelines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timeline* t = timelines_[i];
        if (!t || t->game_object().destroy_pending()) continue;
        t->advance(dt);
    }
    compact(animators_, removed_animators_);
    compact(timelines_, removed_timelines_);
}

}  // namespace platform::animation
