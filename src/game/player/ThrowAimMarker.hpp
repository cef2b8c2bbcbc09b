// Shows the player where the axe would land if thrown now: a marker on the ground at the point the
// thrown axe flies out to (10 units ahead of the character), following the character every frame.
// The character turns more slowly than the player steers, so without it a throw goes where the
// character happens to face rather than where the player meant. The marker shows only while a
// throw could start this moment: the character is in play and grounded, no punch or throw holds
// its action latch, no sprint is held, and its thrown axe is put away. It hides otherwise.
#pragma once

#include <cstdint>

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class ThirdPersonController;

class ThrowAimMarker : public platform::Component {
public:
    // How far above the ground the marker floats, so the ground never shows through it.
    static constexpr float lift = 0.03f;
    // The ground is searched from this high above the character down to as far below it.
    static constexpr float ground_search = 50;

    platform::Ref<ThirdPersonController> Character;  // whose throw the marker shows
    platform::Ref<platform::GameObject> Marker;      // the visual on the ground; shown and hidden
    std::uint32_t GroundLayers = 1u;                 // what counts as ground

    void start() override;
    void late_update() override;

    // Whether the character could throw now.
    bool ThrowReady() const;
    // The point on the ground beneath where a throw now would fly out to.
    platform::Vec3 AimPoint() const;

private:
    float GroundHeight(platform::Vec3 point, float fallback) const;
};
