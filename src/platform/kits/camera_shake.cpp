/*
 * Turns nearby jolts into a fading wobble added to a camera pose. shake_near() raises the strength
 * of each enabled shake in reach, update() advances the phase and wears the strength down, and
 * apply() only reads both, so it can be called repeatedly without changing the shake.
 */
#include "platform/kits/camera_shake.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/helpers.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/runtime/transform.hpp"

namespace platform::kits {

void CameraShake::shake_near(Engine& engine, Vec3 at, float strength, float reach) {
    // Written as negated comparisons so that NaN is turned away too.
    if (!(reach > 0) || !(strength > 0)) return;
    for (CameraShake* shake : engine.find_objects_of_type<CameraShake>()) {
        if (!shake->enabled()) continue;
        const float d = distance(shake->transform().position(), at);
        // With strength 1 and reach 30, a shake 15 away gets 0.5.
        if (d < reach) shake->add(strength * (1 - d / reach));
    }
}

void CameraShake::add(float strength) { strength_ = std::max(strength_, clamp01(strength)); }

Vec3 CameraShake::offset() const {
    if (strength_ <= 0) return {};
    // Two wobbles out of step, so the shake never settles into a straight line; squared strength
    // makes a distant blast a nudge and a close one a jolt.
    const float s = strength_ * strength_ * amplitude;
    return {s * std::sin(phase_), s * 0.7f * std::sin(phase_ * 1.37f + 1.1f), 0};
}

void CameraShake::apply(Vec3& position, Quat rotation) const {
    const Vec3 o = offset();
    // Rotated so the wobble follows the camera's own right and up axes, not the world's.
    position = position + rotation * o;
}

void CameraShake::update() {
    if (strength_ <= 0) return;
    const float dt = engine().time().delta();
    phase_ += dt * frequency * 6.2831853f;
    // Wears off linearly: a 0.045 s frame with duration 0.45 takes off 0.1. A duration of zero or
    // less ends the shake at the next update, without dividing by it.
    strength_ = duration > 0 ? std::max(0.0f, strength_ - dt / duration) : 0.0f;
}

void CameraShakeSource::on_enable() { CameraShake::shake_near(engine(), transform().position(), strength, reach); }

}  // namespace platform::kits

using platform::kits::CameraShake;
using platform::kits::CameraShakeSource;
AXESTORM_REGISTER_TYPE_NAMED(CameraShake, "CameraShake") {
    type.field("amplitude", &CameraShake::amplitude)
        .field("frequency", &CameraShake::frequency)
        .field("duration", &CameraShake::duration);
}
AXESTORM_REGISTER_TYPE_NAMED(CameraShakeSource, "CameraShakeSource") {
    type.field("strength", &CameraShakeSource::strength).field("reach", &CameraShakeSource::reach);
}
