/*
 * Moves objects along keyed tracks and switches objects on or off at set times. Enabling sorts the
 * keys, joins the AnimationSystem and starts from 0. Each advance() then moves the clock, poses
 * the tracks, performs the switches passed in that step and, at the end, activates the end object.
 * Sampling relies on sorted keys, so keys changed while enabled must stay in time order.
 */
#include "platform/animation/timeline.hpp"

#include <algorithm>

#include "platform/animation/animation_system.hpp"
#include "platform/math/helpers.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace platform::animation {
namespace {

template <class Key> void sort_keys(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The segment of `keys` around `at` and the fraction into it; keys sorted and not empty.
template <class Key> std::pair<std::size_t, float> segment(const std::vector<Key>& keys, float at) {
    // Outside the keys the nearest one holds, with fraction 0. Between them, keys at 0, 2 and 6
    // sampled at 3 give index 1 and (3 - 2) / (6 - 2) = 0.25. Where two inner keys share a time,
    // the later one wins from that time on.
    if (at <= keys.front().time) return {0, 0};
    if (at >= keys.back().time) return {keys.size() - 1, 0};
    std::size_t i = 0;
    while (keys[i + 1].time <= at) ++i;
    float span = keys[i + 1].time - keys[i].time;
    return {i, span > 0 ? (at - keys[i].time) / span : 1.0f};
}

Vec3 sample(const std::vector<TimelineVectorKey>& keys, float at) {
    auto [i, f] = segment(keys, at);
    // Needed beyond saving work: at the end, i is the last key and keys[i + 1] does not exist.
    if (f == 0) return keys[i].value;
    return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

Quat sample(const std::vector<TimelineRotationKey>& keys, float at) {
    auto [i, f] = segment(keys, at);
    if (f == 0) return keys[i].value;
    return slerp(keys[i].value, keys[i + 1].value, f);
}

}  // namespace

void Timeline::on_enable() {
    for (auto& track : tracks) {
        sort_keys(track.position);
        sort_keys(track.rotation);
        sort_keys(track.scale);
    }
    engine().system<AnimationSystem>().add(*this);
    play();
}

void Timeline::on_disable() {
    if (auto* system = engine().find_system<AnimationSystem>()) system->remove(*this);
    playing_ = false;
}

void Timeline::play() {
    time_ = 0;
    playing_ = true;
    finished_ = false;
    // Makes the next advance() include switches at exactly time 0, which its usual "later than the
    // previous time" test would skip.
    fresh_ = true;
}

GameObject* Timeline::resolve(const Ref<GameObject>& target, const std::string& path, const char* what) {
    // A live direct reference wins over the path. A path that finds nothing is warned about once,
    // though the search is repeated on each call, so an object that appears later is still found.
    if (GameObject* o = target.get()) return o;
    if (path.empty()) return nullptr;
    if (Transform* t = transform().find(path)) return &t->game_object();
    if (std::find(warned_.begin(), warned_.end(), path) == warned_.end()) {
        warned_.push_back(path);
        log::warning("Timeline on '{}': no {} at '{}' below it", game_object().path(), what, path);
    }
    return nullptr;
}

void Timeline::apply(double at_time) {
    float at = float(at_time);
    for (const TimelineTrack& track : tracks) {
        GameObject* object = resolve(track.target, track.path, "track object");
        if (!object) continue;
        Transform& t = object->transform();
        if (!track.position.empty()) {
            Vec3 p = sample(track.position, at);
            track.world ? t.set_position(p) : t.set_local_position(p);
        }
        if (!track.rotation.empty()) {
            Quat r = sample(track.rotation, at);
            track.world ? t.set_rotation(r) : t.set_local_rotation(r);
        }
        if (!track.scale.empty()) t.set_local_scale(sample(track.scale, at));
    }
}

void Timeline::advance(float dt) {
    if (!playing_) return;
    // Switching objects can run other code that destroys or disables this timeline, so `self` is
    // tested before members are used again.
    Ref<Timeline> self(this);
    double from = time_;
    bool inclusive = fresh_;
    fresh_ = false;
    // Never runs backwards or past the end: at 4.9 of 5 seconds, a step of 0.2 lands on exactly 5,
    // so the last pose is the one at the full length.
    time_ = std::min(time_ + std::max(0.0f, dt), double(std::max(0.0f, length)));
    apply(time_);

    // Activations passed in this step, in time order.
    std::vector<const TimelineActivation*> due;
    // The start is excluded and the end included: a step from 1.0 to 1.5 takes a switch at 1.5 but
    // not one at 1.0, which the step before took.
    for (const TimelineActivation& a : activations)
        if ((a.time > from || (inclusive && a.time == from)) && a.time <= time_) due.push_back(&a);
    std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->time < b->time; });
    // Targets are resolved before the first switch, so the loop below no longer depends on
    // pointers into `activations` or on path searches that a switch could upset.
    std::vector<std::pair<Ref<GameObject>, bool>> switches;
    for (const TimelineActivation* a : due)
        if (GameObject* o = resolve(a->target, a->path, "object to switch"))
            switches.emplace_back(Ref<GameObject>(o), a->active);
    for (auto& [ref, active] : switches) {
        if (!self || !is_active_and_enabled()) return;
        if (GameObject* o = ref.get()) o->set_active(active);
    }
    if (!self || !playing_) return;

    if (time_ >= length) {
        // The flags are set before the end object wakes, so a play() called from there is not
        // overwritten.
        playing_ = false;
        finished_ = true;
        if (GameObject* end = resolve(end_object, end_path, "end object")) end->set_active(true);
    }
}

AXESTORM_REGISTER_RECORD(TimelineVectorKey) {
    type.field("time", &TimelineVectorKey::time).field("value", &TimelineVectorKey::value);
}
AXESTORM_REGISTER_RECORD(TimelineRotationKey) {
    type.field("time", &TimelineRotationKey::time).field("value", &TimelineRotationKey::value);
}
AXESTORM_REGISTER_RECORD(TimelineTrack) {
    type.field("target", &TimelineTrack::target)
        .field("path", &TimelineTrack::path)
        .field("world", &TimelineTrack::world)
        .field("position", &TimelineTrack::position)
        .field("rotation", &TimelineTrack::rotation)
        .field("scale", &TimelineTrack::scale);
}
AXESTORM_REGISTER_RECORD(TimelineActivation) {
    type.field("target", &TimelineActivation::target)
        .field("path", &TimelineActivation::path)
        .field("time", &TimelineActivation::time)
        .field("active", &TimelineActivation::active);
}
AXESTORM_REGISTER_TYPE_NAMED(Timeline, "Timeline") {
    type.field("length", &Timeline::length)
        .field("tracks", &Timeline::tracks)
        .field("activations", &Timeline::activations)
        .field("end_object", &Timeline::end_object)
        .field("end_path", &Timeline::end_path)
        .method("Play", &Timeline::play)
        .method("Stop", &Timeline::stop);
}

}  // namespace platform::animation
