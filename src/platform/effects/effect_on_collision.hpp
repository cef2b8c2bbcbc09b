// Shows an effect where something strikes this object: on every solid contact with an object of
// the given tag (any object when empty), the effect template is spawned at the first contact
// point, facing out of the surface — sparks where an axe lands on a tank, chips off a wall.
#pragma once

#include <memory>
#include <string>

#include "platform/runtime/component.hpp"

namespace platform {
class Template;
}

namespace platform::effects {

class EffectOnCollision : public Component {
public:
    std::shared_ptr<const Template> effect;
    std::string tag;

    void on_collision_enter(const Collision& collision) override;
};

}  // namespace platform::effects
