/*
 * Registers the relay's target reference and its six handlers under string names, so that they can
 * be reached by name through reflection; the relaying itself is written inline in the header.
 */
#include "game/player/UICanvasControllerInput.hpp"

#include "platform/runtime/reflect.hpp"

AXESTORM_REGISTER_COMPONENT(UICanvasControllerInput) {
    type.field("characterInputs", &UICanvasControllerInput::characterInputs)
        .method("VirtualMoveInput", &UICanvasControllerInput::VirtualMoveInput)
        .method("VirtualLookInput", &UICanvasControllerInput::VirtualLookInput)
        .method("VirtualJumpInput", &UICanvasControllerInput::VirtualJumpInput)
        .method("VirtualSprintInput", &UICanvasControllerInput::VirtualSprintInput)
        .method("VirtualAttack", &UICanvasControllerInput::VirtualAttack)
        .method("VirtualThrow", &UICanvasControllerInput::VirtualThrow);
}
