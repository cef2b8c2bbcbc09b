// A road wheel with no drive of its own: copies the spin of a reference wheel onto its transform,
// scaled by the ratio of the two wheels' radii, so a smaller wheel turns further in the same sense.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class Wheel_Sync_CS : public platform::Component {
public:
    platform::Ref<platform::GameObject> referenceWheel;
    float referenceRadiusOffset = 0;
    float thisRadiusOffset = 0;

    void start() override;
    void update() override;

    float radius_rate() const { return radiusRate; }

private:
    platform::Transform* thisTransform = nullptr;
    float previousAng = 0;
    float radiusRate = 0;
};
