/*
 * Turns input messages into plain fields that a controller polls, so the moment a message arrives
 * and the moment it is acted on are independent. Move, look, jump and sprint follow the latest
 * message, while Attack and Throw are only ever raised here and stay up until the reader lowers
 * them. On-screen controls can call the ...Input methods directly and end in the same fields.
 */
#include "game/player/MirevaleInputs.hpp"

#include "platform/input/input_system.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

namespace {
// A button's message carries its pressed state; an analog one its value.
bool pressed(const platform::Value& value) {
    // The bool has to be tried first; a value that is neither bool nor number counts as released.
    if (const bool* b = value.get_if<bool>()) return *b;
    // Half travel is the switching point: a trigger at 0.4 is released, at 0.5 pressed.
    return value.is_number() && value.as_number() >= 0.5;
}
}  // namespace

void MirevaleInputs::OnMove(platform::Vec2 value) { MoveInput(value); }

void MirevaleInputs::OnLook(platform::Vec2 value) {
    // The flag gates only this message; a direct LookInput call still writes look.
    if (cursorInputForLook) LookInput(value);
}

void MirevaleInputs::OnJump(platform::Value value) { JumpInput(pressed(value)); }

void MirevaleInputs::OnSprint(platform::Value value) { SprintInput(pressed(value)); }

// The payload is ignored, so any message, whatever its pressed state, raises the request.
void MirevaleInputs::OnAttack(platform::Value) { AttackInput(); }

void MirevaleInputs::OnThrow(platform::Value) { ThrowInput(); }

// Focus comes and goes with the application's pause: on focus the pointer follows cursorLocked.
void MirevaleInputs::on_application_pause(bool paused) { SetCursorState(paused ? false : cursorLocked); }

void MirevaleInputs::SetCursorState(bool locked) { platform::input::InputSystem::of(engine()).set_cursor_locked(locked); }

AXESTORM_REGISTER_COMPONENT(MirevaleInputs) {
    type.field("move", &MirevaleInputs::move)
        .field("look", &MirevaleInputs::look)
        .field("jump", &MirevaleInputs::jump)
        .field("sprint", &MirevaleInputs::sprint)
        .field("Attack", &MirevaleInputs::Attack)
        .field("Throw", &MirevaleInputs::Throw)
        .field("analogMovement", &MirevaleInputs::analogMovement)
        .field("cursorLocked", &MirevaleInputs::cursorLocked)
        .field("cursorInputForLook", &MirevaleInputs::cursorInputForLook)
        .method("OnMove", &MirevaleInputs::OnMove)
        .method("OnLook", &MirevaleInputs::OnLook)
        .method("OnJump", &MirevaleInputs::OnJump)
        .method("OnSprint", &MirevaleInputs::OnSprint)
        .method("OnAttack", &MirevaleInputs::OnAttack)
        .method("OnThrow", &MirevaleInputs::OnThrow)
        .method("MoveInput", &MirevaleInputs::MoveInput)
        .method("LookInput", &MirevaleInputs::LookInput)
        .method("JumpInput", &MirevaleInputs::JumpInput)
        .method("SprintInput", &MirevaleInputs::SprintInput)
        .method("AttackInput", &MirevaleInputs::AttackInput)
        .method("ThrowInput", &MirevaleInputs::ThrowInput)
        .method("SetCursorState", &MirevaleInputs::SetCursorState);
}
