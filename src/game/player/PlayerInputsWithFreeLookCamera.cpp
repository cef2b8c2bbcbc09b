/*
 * Answers each query by reading the live action at that moment, with nothing buffered between
 * calls. start fills the pointers, and every later read passes them through live_player_action,
 * which finds the action again by name if the component has rebuilt its set.
 */
#include "game/player/PlayerInputsWithFreeLookCamera.hpp"

#include "game/player/CachedPlayerAction.hpp"
#include "platform/runtime/reflect.hpp"

void PlayerInputsWithFreeLookCamera::start() {
    _inputActions = get_component<platform::input::PlayerInput>();
    // Looked up the checked way, so a character set up without these actions says which is missing.
    _moveAction = &_inputActions->find_action("Move");
    _lookAction = &_inputActions->find_action("Look");
    _runAction = &_inputActions->find_action("Run");
}

platform::Vec2 PlayerInputsWithFreeLookCamera::OnMove() {
    auto* action = live_player_action(_inputActions.get(), _moveAction, "Move");
    // A missing component or action reads as no movement, so callers need no null check.
    return action ? action->read_value<platform::Vec2>() : platform::Vec2{};
}

platform::Vec2 PlayerInputsWithFreeLookCamera::OnLook() {
    auto* action = live_player_action(_inputActions.get(), _lookAction, "Look");
    return action ? action->read_value<platform::Vec2>() : platform::Vec2{};
}

bool PlayerInputsWithFreeLookCamera::OnRun() {
    auto* action = live_player_action(_inputActions.get(), _runAction, "Run");
    // Any value other than zero counts as held; there is no dead zone.
    return action && action->read_value<float>() != 0.0f;
}

AXESTORM_REGISTER_COMPONENT(PlayerInputsWithFreeLookCamera) {}
