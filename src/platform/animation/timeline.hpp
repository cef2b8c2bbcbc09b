// Timelines play cut scenes: while the Timeline's object is active, it moves objects along keyed
// positions and rotations, switches objects on and off at given times, and when it reaches its
// length activates its end object (where the cut scene's end marker sits). It runs on scaled
// time in the animation phase, so it stands still while the time scale is 0, and it starts
// again from 0 each time it is enabled.
//
// Scene data (inline fields; targets by reference or by a path below the timeline's object):
//   {"type": "Timeline", "length": 6,
//    "tracks": [{"target": {"ref": "Level/CutCamera"}, "world": true,
//                "position": [{"time": 0, "value": [0, 2, -5]}, {"time": 6, "value": [0, 4, 5]}],
//                "rotation": [{"time": 0, "value": [10, 0, 0]}]}],
//    "activations": [{"path": "Boss", "time": 2, "active": true}],
//    "end_object": {"ref": "Level/CutScene/EndMarker"}}
#pragma once

#include <string>
#include <vector>

#include "platform/math/quaternion.hpp"
#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/object.hpp"

namespace platform::animation {

struct TimelineVectorKey {
    float time = 0;
    Vec3 value;
};

struct TimelineRotationKey {
    float time = 0;
    Quat value;  // euler degrees in scene files
};

// Keys of one object, interpolated linearly (rotations along the short arc); each list may be
// empty, and holds its first and last key outside its range.
struct TimelineTrack {
    Ref<GameObject> target;
    std::string path;     // below the timeline's object, when no target is set
    bool world = false;   // keys are world values rather than values relative to the parent
    std::vector<TimelineVectorKey> position;
    std::vector<TimelineRotationKey> rotation;
    std::vector<TimelineVectorKey> scale;
};

struct TimelineActivation {
    Ref<GameObject> target;
    std::string path;
    float time = 0;
    bool active = true;
};

class Timeline : public Component {
public:
    float length = 0;  // seconds
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineActivation> activations;
    Ref<GameObject> end_object;
    std::string end_path;  // below the timeline's object, when no end object is set

    float time() const { return float(time_); }
    bool is_playing() const { return playing_; }
    bool finished() const { return finished_; }
    // Restarts from 0 (also what enabling does).
    void play();
    void stop() { playing_ = false; }

    // Moves the timeline on by `dt` scaled seconds; the animation system calls it.
    void advance(float dt);

    void on_enable() override;
    void on_disable() override;

private:
    GameObject* resolve(const Ref<GameObject>& target, const std::string& path, const char* what);
    void apply(double at);

    double time_ = 0;  // double, so long runs of small steps land on their keys
    bool playing_ = false;
    bool finished_ = false;
    bool fresh_ = true;  // the first step includes time 0
    std::vector<std::string> warned_;

    friend class AnimationSystem;
    std::int32_t system_index_ = -1;
};

}  // namespace platform::animation
