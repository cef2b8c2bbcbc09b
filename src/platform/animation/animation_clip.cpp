/*
 * Turns a state's normalised time into clip seconds and samples curves at such a time. Rotation
 * curves go through sample first and become a quaternion afterwards.
 */
#include "platform/animation/animation_clip.hpp"

#include <algorithm>
#include <cmath>

namespace platform::animation {

Vec4 Curve::sample(float seconds) const {
    if (seconds <= times.front()) return values.front();
    if (seconds >= times.back()) return values.back();
    // Finds the first key after `seconds`; the early returns guarantee a key on both sides. With
    // keys at 0, 1 and 3, second 2 gives i = 2 and f = 0.5.
    auto it = std::upper_bound(times.begin(), times.end(), seconds);
    std::size_t i = std::size_t(it - times.begin());
    float t0 = times[i - 1], t1 = times[i];
    float f = t1 > t0 ? (seconds - t0) / (t1 - t0) : 1.0f;
    Vec4 a = values[i - 1], b = values[i];
    // q and -q are the same rotation; flipping keeps the blend on the short arc.
    if (property == CurveProperty::quaternion && a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = -b;
    return a + (b - a) * f;
}

Quat Curve::sample_rotation(float seconds) const {
    Vec4 v = sample(seconds);
    if (property == CurveProperty::euler) return Quat::euler(Vec3{v.x, v.y, v.z});
    return normalized(Quat{v.x, v.y, v.z, v.w});
}

float AnimationClip::local_time(float normalized) const {
    if (loop) {
        float fraction = normalized - std::floor(normalized);
        // The very end of a pass shows the last key rather than wrapping to the first.
        if (fraction == 0 && normalized > 0) fraction = 1;
        // With length 2, 2.25 gives 0.5 and 2.0 gives 2.
        return fraction * length;
    }
    return std::clamp(normalized, 0.0f, 1.0f) * length;
}

}  // namespace platform::animation
