// Keeps a gun's turning part aimed at the gun's target.
#pragma once

#include "game/enemies/Weapon.hpp"
#include "platform/runtime/component.hpp"

class lookatplayer : public platform::Component {
public:
    platform::Ref<Weapon> _weapon;
    void update() override;
};
