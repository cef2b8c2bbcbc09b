// Relays the on-screen controls (joystick, look pad, buttons) into the character's inputs.
#pragma once

#include "game/player/MirevaleInputs.hpp"
#include "platform/runtime/component.hpp"

class UICanvasControllerInput : public platform::Component {
public:
    // Must be set before any handler below runs, since each one goes through it directly.
    platform::Ref<MirevaleInputs> characterInputs;

    void VirtualMoveInput(platform::Vec2 direction) { characterInputs->MoveInput(direction); }
    void VirtualLookInput(platform::Vec2 direction) { characterInputs->LookInput(direction); }
    void VirtualJumpInput(bool state) { characterInputs->JumpInput(state); }
    void VirtualSprintInput(bool state) { characterInputs->SprintInput(state); }
    // The press is passed on only while the Attack flag is down, so pressing again while it is
    // still up does not repeat the request.
    void VirtualAttack() {
        if (!characterInputs->Attack) characterInputs->AttackInput();
    }
    void VirtualThrow() {
        if (!characterInputs->Throw) characterInputs->ThrowInput();
    }
};
