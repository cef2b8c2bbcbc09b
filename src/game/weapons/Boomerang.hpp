// Moves a prop around the point where it started: a circle or ellipse in one axis plane, or a
// swing on all three axes, with per-axis frequency and amplitude. The path is a function of the
// scene's time alone, so a prop frozen by StartMove jumps to the current point when it restarts.
#pragma once

#include "game/weapons/Plane.hpp"
#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

class Boomerang : public platform::Component {
public:
    static constexpr float max_frequency_multiplier = 10;
    static constexpr float max_amplitude_multiplier = 1000;

    bool StartMove = false;

    // Stored settings. The scene writes them as they are; code changes them through the
    // properties below, which clamp the multipliers.
    bool halfCycle = false;   // fold the negative half of the sine components
    bool localSpace = false;  // offset along the object's own axes
    Plane orbitalPlane = Plane::Undefined;
    platform::Vec3 velocity{0, 0, 0};      // cycles per second per axis
    platform::Vec3 displacement{1, 1, 1};  // world units per axis
    float frequencyMultiplier = 1;
    float amplitudeMultiplier = 1;

    bool HalfCycle() const { return halfCycle; }
    void SetHalfCycle(bool value) { halfCycle = value; }
    bool LocalSpace() const { return localSpace; }
    void SetLocalSpace(bool value) { localSpace = value; }
    Plane OrbitalPlane() const { return orbitalPlane; }
    void SetOrbitalPlane(Plane value) { orbitalPlane = value; }
    platform::Vec3 Velocity() const { return velocity; }
    void SetVelocity(platform::Vec3 value) { velocity = value; }
    platform::Vec3 Displacement() const { return displacement; }
    void SetDisplacement(platform::Vec3 value) { displacement = value; }
    float FrequencyMultiplier() const { return frequencyMultiplier; }
    void SetFrequencyMultiplier(float value);
    float AmplitudeMultiplier() const { return amplitudeMultiplier; }
    void SetAmplitudeMultiplier(float value);

    void start() override;
    void update() override;

    platform::Vec3 initial_position() const { return initialPosition; }
    platform::Vec3 delta_position() const { return deltaPosition; }

private:
    void Oscillate();
    float Fold(float value) const;

    platform::Vec3 initialPosition{0, 0, 0};
    platform::Vec3 deltaPosition{0, 0, 0};
};
