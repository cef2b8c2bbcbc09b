/*
 * Computes an offset from sines and cosines of the scene time and places the object at its
 * starting position plus that offset. The start step records the centre once, and update calls
 * Oscillate only while StartMove is set. Settings are read afresh every frame, so a change shows
 * at once.
 */
#include "game/weapons/Boomerang.hpp"

#include <cmath>

#include "game/weapons/Math.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/runtime/transform.hpp"

void Boomerang::SetFrequencyMultiplier(float value) {
    // Only this setter limits the range; a value written straight to the field is used as it is.
    frequencyMultiplier = Math::Clamp(value, 0, max_frequency_multiplier);
}

void Boomerang::SetAmplitudeMultiplier(float value) {
    amplitudeMultiplier = Math::Clamp(value, 0, max_amplitude_multiplier);
}

void Boomerang::start() { initialPosition = transform().position(); }

void Boomerang::update() {
    if (StartMove) Oscillate();
}

// Applied after the amplitude, so a negative displacement is folded to the positive side too.
// Cosine terms are not folded: in a plane with equal rates the prop sweeps back and forth along
// half the ellipse.
float Boomerang::Fold(float value) const { return halfCycle && value < 0 ? std::fabs(value) : value; }

void Boomerang::Oscillate() {
    const float t = float(engine().time().time_since_scene_load());
    // The phase comes from the whole elapsed time, not from a running sum, so changing the
    // velocity or multiplier in motion makes the prop jump. A velocity of 0.5 with multiplier 1
    // gives a phase of pi after one second, which puts a cosine axis at minus its amplitude.
    const float phaseX = velocity.x * Math::Tau * t * frequencyMultiplier;
    const float phaseY = velocity.y * Math::Tau * t * frequencyMultiplier;
    const float phaseZ = velocity.z * Math::Tau * t * frequencyMultiplier;
    const float ampX = displacement.x * amplitudeMultiplier;
    const float ampY = displacement.y * amplitudeMultiplier;
    const float ampZ = displacement.z * amplitudeMultiplier;

    // The axis outside the plane keeps its full amplitude as a constant offset.
    platform::Vec3 d;
    // At time zero the cosine axis is at full amplitude, so in a plane the prop begins beside its
    // starting point, not on it.
    switch (orbitalPlane) {
        case Plane::XY: d = {std::cos(phaseX) * ampX, Fold(std::sin(phaseY) * ampY), ampZ}; break;
        case Plane::XZ: d = {std::cos(phaseX) * ampX, ampY, Fold(std::sin(phaseZ) * ampZ)}; break;
        case Plane::ZY: d = {ampX, Fold(std::sin(phaseY) * ampY), std::cos(phaseZ) * ampZ}; break;
        // With no plane chosen all axes are sines: equal velocities give a straight swing through
        // the starting point.
        default:
            d = {Fold(std::sin(phaseX) * ampX), Fold(std::sin(phaseY) * ampY), Fold(std::sin(phaseZ) * ampZ)};
            break;
    }
    if (localSpace) {
        // The axes are read each frame, so turning the object turns its path as well.
        const platform::Transform& own = transform();
        d = own.right() * d.x + own.up() * d.y + own.forward() * d.z;
    }
    deltaPosition = d;
    // Built from the fixed centre, so errors do not add up, and position changes made elsewhere
    // are overwritten while it moves.
    transform().set_position(initialPosition + deltaPosition);
}

AXESTORM_REGISTER_COMPONENT(Boomerang) {
    type.field("StartMove", &Boomerang::StartMove)
        .field("halfCycle", &Boomerang::halfCycle)
        .field("localSpace", &Boomerang::localSpace)
        .field("orbitalPlane", &Boomerang::orbitalPlane)
        .field("velocity", &Boomerang::velocity)
        .field("displacement", &Boomerang::displacement)
        .field("frequencyMultiplier", &Boomerang::frequencyMultiplier)
        .field("amplitudeMultiplier", &Boomerang::amplitudeMultiplier)
        // The properties' setters, for scenarios and bindings. They are methods rather than
        // fields so that copying a prop copies the stored values as they are, unclamped.
        .method("SetHalfCycle", &Boomerang::SetHalfCycle)
        .method("SetLocalSpace", &Boomerang::SetLocalSpace)
        .method("SetOrbitalPlane", &Boomerang::SetOrbitalPlane)
        .method("SetVelocity", &Boomerang::SetVelocity)
        .method("SetDisplacement", &Boomerang::SetDisplacement)
        .method("SetFrequencyMultiplier", &Boomerang::SetFrequencyMultiplier)
        .method("SetAmplitudeMultiplier", &Boomerang::SetAmplitudeMultiplier);
}
