// A short shake of the camera when something goes off near it. Explosions call shake_near() with
// their position; every enabled shake within reach takes a jolt that falls off with distance and
// dies away over `duration`. The rig that places the camera calls apply() afterwards each frame,
// so the shake rides on top of wherever the rig put it and never drifts the rig itself.
#pragma once

#include "platform/math/quaternion.hpp"
#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

namespace platform::kits {

class CameraShake : public Component {
public:
    float amplitude = 0.35f;  // metres at full strength
    float frequency = 18;     // wobbles per second
    float duration = 0.45f;   // seconds from full strength to still

    // Jolts every enabled shake within `reach` of `at`: full `strength` (0 … 1) at the spot,
    // nothing at the edge of reach. A weaker jolt never cuts a stronger one short.
    static void shake_near(Engine& engine, Vec3 at, float strength, float reach);

    void add(float strength);
    float strength() const { return strength_; }
    // The offset for this frame, in the camera's frame (right, up), and its wear-off.
    Vec3 offset() const;
    void apply(Vec3& position, Quat rotation) const;

    void update() override;

private:
    float strength_ = 0;
    float phase_ = 0;
};

// An explosion's jolt: shakes the cameras near it when its object is shown or spawned.
class CameraShakeSource : public Component {
public:
    float strength = 1;
    float reach = 30;

    void on_enable() override;
};

}  // namespace platform::kits
