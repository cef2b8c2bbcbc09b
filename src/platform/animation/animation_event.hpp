// What an animation event hands to its handler. A component method registered as
//   .method("OnFootstep", &ThirdPersonController::OnFootstep)   // void OnFootstep(AnimationEvent e)
// receives the event with the weight of the clip it came from; methods without a parameter, or
// with a float, int or text parameter, receive nothing or the event's parameter of that kind.
#pragma once

#include <string>

namespace platform::animation {

struct AnimationEvent {
    // Weight of the clip in the final pose when the event fired: the blend weight of its state
    // (crossfades, blend-tree children) times the weight of its layer.
    float clip_weight = 0;
    float float_parameter = 0;
    int int_parameter = 0;
    std::string string_parameter;
    std::string function_name;
    std::string clip_name;
    float time = 0;  // seconds into the clip
};

}  // namespace platform::animation
