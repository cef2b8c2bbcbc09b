// The character's current input, filled by the player-input component's messages or by the
// on-screen controls, and read by the third-person controller.
#pragma once

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/value.hpp"

class MirevaleInputs : public platform::Component {
public:
    platform::Vec2 move;
    platform::Vec2 look;
    bool jump = false;
    bool sprint = false;
    bool Attack = false;
    bool Throw = false;
    bool analogMovement = false;
    bool cursorLocked = true;
    bool cursorInputForLook = true;

    // Messages of the player-input component.
    void OnMove(platform::Vec2 value);
    void OnLook(platform::Vec2 value);
    void OnJump(platform::Value value);
    void OnSprint(platform::Value value);
    void OnAttack(platform::Value value);
    // The keyboard and controller throw (on a phone the on-screen throw button sets it).
    void OnThrow(platform::Value value);

    void MoveInput(platform::Vec2 direction) { move = direction; }
    void LookInput(platform::Vec2 direction) { look = direction; }
    void JumpInput(bool state) { jump = state; }
    void SprintInput(bool state) { sprint = state; }
    void AttackInput() { Attack = true; }
    void ThrowInput() { Throw = true; }

    void on_application_pause(bool paused) override;
    void SetCursorState(bool locked);
};
