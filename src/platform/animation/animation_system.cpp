/*
 * Keeps the enabled animators and timelines in two lists and advances them once per frame,
 * animators first. Each item stores its own slot in system_index_, which makes joining and leaving
 * free of searches. Leaving merely empties the slot; on_animate closes the gaps after both loops,
 * so items may come and go while it runs.
 */
#include "platform/animation/animation_system.hpp"

#include "platform/animation/animator.hpp"
#include "platform/animation/timeline.hpp"
#include "platform/runtime/engine.hpp"

namespace platform::animation {

template <class T> void AnimationSystem::add_to(std::vector<Ref<T>>& list, T& item) {
    // An index of 0 or more means already listed, so a second add changes nothing.
    if (item.system_index_ >= 0) return;
    item.system_index_ = std::int32_t(list.size());
    list.emplace_back(&item);
}

template <class T> void AnimationSystem::remove_from(std::vector<Ref<T>>& list, T& item) {
    if (item.system_index_ < 0) return;
    // Erasing here would shift later items, making their stored indices wrong and a running loop
    // skip one.
    list[std::size_t(item.system_index_)].reset();
    item.system_index_ = -1;
}

// Closes gaps in place and keeps the order. `out` never passes the reading position, so no unread
// handle is overwritten.
template <class T> void AnimationSystem::compact(std::vector<Ref<T>>& list) {
    std::size_t out = 0;
    for (const Ref<T>& ref : list)
        if (T* item = ref.get()) {
            item->system_index_ = std::int32_t(out);
            list[out++] = ref;
        }
    list.resize(out);
}

std::size_t AnimationSystem::animator_count() const {
    std::size_t n = 0;
    for (const auto& ref : animators_) n += ref.get() != nullptr;
    return n;
}

void AnimationSystem::add(Animator& animator) { add_to(animators_, animator); }
void AnimationSystem::remove(Animator& animator) { remove_from(animators_, animator); }
void AnimationSystem::add(Timeline& timeline) { add_to(timelines_, timeline); }
void AnimationSystem::remove(Timeline& timeline) { remove_from(timelines_, timeline); }

void AnimationSystem::on_animate(float dt) {
    float real_dt = engine_.time().unscaled_delta();
    // Items enabled during this phase join in the next frame; removed ones leave a null behind.
    std::size_t count = animators_.size();
    // Goes by index because an add during advance may reallocate the vector.
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i].get();
        if (!a || a->game_object().destroy_pending()) continue;
        a->advance(a->unscaled_time ? real_dt : dt);
    }
    // Read after the animators have run, so a timeline that one of them enabled is already
    // advanced in this frame.
    count = timelines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timeline* t = timelines_[i].get();
        if (!t || t->game_object().destroy_pending()) continue;
        t->advance(dt);
    }
    bool stale = false;
    // Finds slots emptied by remove as well as handles whose object is gone.
    for (const auto& ref : animators_) stale |= !ref;
    for (const auto& ref : timelines_) stale |= !ref;
    if (stale) {
        compact(animators_);
        compact(timelines_);
    }
}

}  // namespace platform::animation
