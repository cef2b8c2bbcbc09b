// The character's hit points. The first time they reach zero the character dies, every enemy gun
// stops aiming at it and the level is lost.
#pragma once

#include <cstdint>

#include "platform/runtime/component.hpp"

class PlayerHealth : public platform::Component {
public:
    std::int32_t TotalHeath = 500;

    void HealthSub(int damage);
    bool died() const { return Checkdied; }

private:
    bool Checkdied = false;
};
