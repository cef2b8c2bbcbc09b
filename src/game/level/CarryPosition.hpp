// The anchors on a player character where carried objects are attached; step points that hand
// over an object read them from the character that entered.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

// The scene names each anchor by its object; the anchor is that object's transform.
class CarryPosition : public platform::Component {
public:
    platform::Ref<platform::GameObject> HandPos;
    platform::Ref<platform::GameObject> LeftShoulder;
};
