/*
 * Turns the spin of two wheels into the pitch and volume of one looping sound. The start step
 * fetches the source and turns each wheel's collider radius into a circumference; update then
 * derives a speed ratio from both wheels, eases currentRate towards it and maps that rate onto the
 * pitch and volume ranges.
 */
#include "game/vehicles/SE_Control_CS.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

using namespace platform;

namespace {

float sphere_radius(physics::Rigidbody& wheel) {
    return Ref<physics::SphereCollider>(wheel.get_component<physics::SphereCollider>())->radius();
}

}  // namespace

void SE_Control_CS::start() {
    thisAudioSource = get_component<audio::AudioSource>();
    if (!thisAudioSource) {
        log::error("AudioSource is not attached to{}", game_object().name());
        engine().destroy(*this);
        // Without this return the lines below would use the missing source.
        return;
    }
    thisAudioSource->set_loop(true);
    // Silent until update first sets a volume from the wheels' speed.
    thisAudioSource->set_volume(0);
    thisAudioSource->play();
    if (leftReferenceWheel && rightReferenceWheel) {
        leftCircumference = sphere_radius(*leftReferenceWheel) * DOUBLE_PI;
        rightCircumference = sphere_radius(*rightReferenceWheel) * DOUBLE_PI;
    } else {
        log::error("Reference Wheels are not assigned in {}", game_object().name());
        engine().destroy(*this);
    }
}

void SE_Control_CS::update() {
    // Revolutions per second times circumference: each wheel's rim speed.
    float left_speed = length(leftReferenceWheel->angular_velocity()) / DOUBLE_PI * leftCircumference;
    // The length of the angular velocity has no sign, so reversing sounds like driving forward,
    // and wheels turning in opposite senses do not cancel out in the average.
    float right_speed = length(rightReferenceWheel->angular_velocity()) / DOUBLE_PI * rightCircumference;
    float target = (left_speed + right_speed) * 0.5f / maxSpeed;
    // A fixed step per frame, not per second.
    if (std::fabs(target - currentRate) <= rate_step) currentRate = target;
    else currentRate += target > currentRate ? rate_step : -rate_step;
    // Only the mapped value is clamped; currentRate itself can pass 1 and must fall back below it
    // before the sound drops. Rims at 3.5 with maxSpeed 7 settle at 0.5, after about 25 frames
    // from rest, giving pitch 1.5 and volume 0.2 with the default ranges.
    float t = std::clamp(currentRate, 0.0f, 1.0f);
    thisAudioSource->set_pitch(minPitch + t * (maxPitch - minPitch));
    thisAudioSource->set_volume(minVolume + t * (maxVolume - minVolume));
}

AXESTORM_REGISTER_COMPONENT(SE_Control_CS) {
    type.field("maxSpeed", &SE_Control_CS::maxSpeed)
        .field("minPitch", &SE_Control_CS::minPitch)
        .field("maxPitch", &SE_Control_CS::maxPitch)
        .field("minVolume", &SE_Control_CS::minVolume)
        .field("maxVolume", &SE_Control_CS::maxVolume)
        .field("rightReferenceWheel", &SE_Control_CS::rightReferenceWheel)
        .field("leftReferenceWheel", &SE_Control_CS::leftReferenceWheel);
}
