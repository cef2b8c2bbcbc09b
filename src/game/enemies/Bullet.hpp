// An enemy bullet: launched at the player's position with an upward boost and bent by gravity;
// touching the player costs 5 or 6 hit points and leaves `HitFx` (the thud) where it struck.
#pragma once

#include <memory>

#include "platform/math/vector.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/scene_desc.hpp"

class Bullet : public platform::Component {
public:
    static constexpr float upward_boost = 17;
    static constexpr float life_time = 5;

    float moveSpeed = 7;
    platform::Ref<platform::GameObject> target;
    std::shared_ptr<const platform::Template> HitFx;

    void start() override;
    void on_trigger_enter(platform::Collider& other) override;

private:
    platform::Ref<platform::physics::Rigidbody> rb;
    platform::Vec3 moveDirection;
};
