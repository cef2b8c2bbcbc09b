// On a wreck: when it appears, blows every rigid body of it and its active descendants away from a
// random world point in the given ranges.
#pragma once

#include <vector>

#include "platform/math/vector.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/runtime/component.hpp"

class Destorypart : public platform::Component {
public:
    std::vector<platform::Ref<platform::physics::Rigidbody>> rigs;
    platform::Vec2 fX;
    platform::Vec2 fY;
    platform::Vec2 fZ;

    void on_enable() override;
};
