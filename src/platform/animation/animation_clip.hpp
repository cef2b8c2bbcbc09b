// Keyframed clips: local position, rotation and scale curves of named objects below the animated
// object, sampled with linear interpolation, plus events at given times.
#pragma once

#include <string>
#include <vector>

#include "platform/math/quaternion.hpp"
#include "platform/math/vector.hpp"

namespace platform::animation {

// What a curve drives. Euler curves interpolate each angle (so a key pair 0 → 360 spins once);
// quaternion curves take the short way.
enum class CurveProperty { position, euler, quaternion, scale };
// The transform value a curve ends up in; euler and quaternion curves both drive the rotation.
enum class ChannelKind { position, rotation, scale };

constexpr ChannelKind channel_kind(CurveProperty p) {
    return p == CurveProperty::position ? ChannelKind::position
         : p == CurveProperty::scale    ? ChannelKind::scale
                                        : ChannelKind::rotation;
}

struct Curve {
    int channel = -1;  // index into the controller's channel table
    CurveProperty property = CurveProperty::position;
    std::vector<float> times;  // ascending, at least one key
    std::vector<Vec4> values;  // xyz for vectors and euler degrees, xyzw for quaternions

    // Holds the first and last keys outside their range.
    Vec4 sample(float seconds) const;
    // The sample as a rotation (euler and quaternion curves).
    Quat sample_rotation(float seconds) const;
};

struct ClipEvent {
    float time = 0;  // seconds
    std::string function;
    float float_parameter = 0;
    int int_parameter = 0;
    std::string string_parameter;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds of one pass, above 0
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<ClipEvent> events;  // sorted by time

    // Clip time for a normalised state time (whole part = completed passes).
    float local_time(float normalized) const;
};

}  // namespace platform::animation
