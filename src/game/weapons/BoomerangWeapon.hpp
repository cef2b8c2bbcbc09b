// The thrown axe: activating its object throws it out to a point ahead of the character, it comes
// back after 1.5 s and is caught within 4.2 units, shows in the hand for 0.2 s, then returns to
// the character's back. The throw is heard from the axe's audio source as it wakes, the catch
// (`CatchSound`) from the same source.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.hpp"
#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class BoomerangWeapon : public platform::Component {
public:
    static constexpr float outbound_forward = 10;
    static constexpr float outbound_up = 3;
    static constexpr float outbound_time = 1.5f;
    static constexpr float flight_speed = 40;
    static constexpr float return_height = 4;
    static constexpr double catch_distance = 4.2;
    static constexpr float spin_rate = 500;
    static constexpr float time_in_hand = 0.2f;

    bool LastAction = false;
    // Played on the axe's own audio source the moment the character catches it.
    std::shared_ptr<const platform::audio::AudioClip> CatchSound;

    void on_enable() override;
    void update() override;

    bool outbound() const { return go; }

private:
    platform::Sequence Boom();
    platform::Sequence Axe();

    bool go = false;
    platform::Ref<platform::GameObject> player;
    platform::Ref<platform::GameObject> itemToRotate;
    platform::Vec3 locationInFrontOfPlayer;
};
