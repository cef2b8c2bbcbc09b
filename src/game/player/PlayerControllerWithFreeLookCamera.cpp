/*
 * Each physics step runs Movement from start to end: read the joystick, choose the speed, work out
 * a heading relative to the camera, then set the body's velocity and the animator's parameters.
 * The velocity is replaced outright rather than pushed by forces, so the vertical part has to be
 * carried over from the body. start must have found the components, the camera and the parameter
 * ids first.
 */
#include "game/player/PlayerControllerWithFreeLookCamera.hpp"

#include <cmath>
#include <limits>

#include "game/player/CachedPlayerAction.hpp"
#include "platform/animation/animator.hpp"
#include "platform/input/player_input.hpp"
#include "platform/math/helpers.hpp"
#include "platform/math/quaternion.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

using platform::Vec3;

void PlayerControllerWithFreeLookCamera::start() {
    _rigidBody = get_component<platform::physics::Rigidbody>();
    _inputActions = get_component<platform::input::PlayerInput>();
    // The checked lookup names the character and the missing action when the set lacks "Run".
    _runAction = &_inputActions->find_action("Run");
    _animator = get_component<platform::animation::Animator>();
    _animSpeedId = platform::animation::Animator::string_to_hash("Speed");
    _animRunId = platform::animation::Animator::string_to_hash("isPlayerRunning");
    // Kept for the whole run: a cut-scene camera taking the tag later does not steer the player.
    _mainCamera = engine().find_with_tag("MainCamera");
}

bool PlayerControllerWithFreeLookCamera::IsPlayerRunning() {
    auto* action = live_player_action(_inputActions.get(), _runAction, "Run");
    // The action is looked up again through the helper because the pointer from start may belong
    // to a replaced asset; without an action the character walks.
    return action && action->read_value<float>() != 0.0f;
}

void PlayerControllerWithFreeLookCamera::Animations(bool isRunning, float animInt) {
    _animator->set_bool(_animRunId, isRunning);
    _animator->set_float(_animSpeedId, animInt);
}

void PlayerControllerWithFreeLookCamera::Movement() {
    _inputs = _joystickInput->PlayerJoystickOutputVector();
    _playerSpeed = IsPlayerRunning() ? _runSpeed : _standardSpeed;
    // A sum of both axes, not the stick's length: (0.6, 0.8) gives 1.4 although its length is 1.
    _animSpeed = std::fabs(_inputs.x) + std::fabs(_inputs.y);

    // Saved before the velocity is overwritten, so gravity's pull survives both branches; with 0
    // here the character would lose its fall speed every step.
    const float fall = _rigidBody->velocity().y;
    bool running = false;
    if (platform::is_zero(_inputs)) {
        _playerSpeed = 0;
        _movement = {0, fall, 0};
    } else {
        // The x, y order measures the angle from straight ahead, clockwise: stick right (1, 0) is
        // 90 degrees, and a camera yaw of 30 makes the target 120.
        _targetRotation = std::atan2(_inputs.x, _inputs.y) * platform::rad2deg +
                          _mainCamera->transform().euler_angles().y;
        const float current = transform().euler_angles().y;
        // _rotationVelocity is the smoothing's own state and must persist between steps.
        const float heading = platform::smooth_damp_angle(current, _targetRotation, _rotationVelocity,
                                                          rotation_smooth_time, std::numeric_limits<float>::infinity(),
                                                          engine().time().delta());
        transform().set_rotation(platform::Quat::euler({0.0f, heading, 0.0f}));

        // The body sets off along the target heading at once; the visible turn catches up.
        const float t = _targetRotation * platform::deg2rad;
        const Vec3 direction{std::sin(t), 0.0f, std::cos(t)};
        _movement = direction * _playerSpeed + Vec3{0, fall, 0};
        // Set only while the stick is pushed, so holding "Run" at rest does not play the run.
        running = IsPlayerRunning();
    }
    Animations(running, _animSpeed);
    _rigidBody->set_velocity(_movement);
}

AXESTORM_REGISTER_COMPONENT(PlayerControllerWithFreeLookCamera) {
    type.field("_joystickInput", &PlayerControllerWithFreeLookCamera::_joystickInput);
}
