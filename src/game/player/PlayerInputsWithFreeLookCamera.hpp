// Reads the free-look character's "Move", "Look" and "Run" actions from its player-input
// component for any code that asks.
#pragma once

#include "platform/input/input_actions.hpp"
#include "platform/input/player_input.hpp"
#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

class PlayerInputsWithFreeLookCamera : public platform::Component {
public:
    void start() override;

    platform::Vec2 OnMove();
    platform::Vec2 OnLook();
    bool OnRun();

private:
    platform::Ref<platform::input::PlayerInput> _inputActions;
    platform::input::InputAction* _moveAction = nullptr;
    platform::input::InputAction* _lookAction = nullptr;
    platform::input::InputAction* _runAction = nullptr;
};
