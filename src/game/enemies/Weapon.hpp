// An enemy gun: while the player is within range it lobs a bullet every `fireRate` seconds.
#pragma once

#include <memory>

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/scene_desc.hpp"

class Weapon : public platform::Component {
public:
    static constexpr float firing_range = 45;

    std::shared_ptr<const platform::Template> bullet;
    float fireRate = 2;
    platform::Ref<platform::GameObject> target;

    void start() override;
    void update() override;

private:
    void CheckIfTimeToFire();

    float nextFire = 0;
};
