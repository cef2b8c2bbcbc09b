// The touch character's controller: every physics step it drives the character's rigid body in
// the direction the on-screen joystick points, measured from the main camera's heading, at a
// walking or (while "Run" is held) running speed, turns the character smoothly towards that
// direction the short way round, and feeds the animation controller its speed and running flag.
// How far the stick is pushed changes only the "Speed" blend, never the speed itself.
#pragma once

#include "game/player/UIVirtualJoystick.hpp"
#include "platform/input/input_actions.hpp"
#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

namespace platform::animation {
class Animator;
}
namespace platform::input {
class PlayerInput;
}
namespace platform::physics {
class Rigidbody;
}

class PlayerControllerWithFreeLookCamera : public platform::Component {
public:
    static constexpr float rotation_smooth_time = 0.12f;

    platform::Ref<UIVirtualJoystick> _joystickInput;

    void start() override;
    void fixed_update() override { Movement(); }

    // Read by tests and the HUD.
    platform::Vec2 inputs() const { return _inputs; }
    platform::Vec3 movement() const { return _movement; }
    float target_rotation() const { return _targetRotation; }
    float rotation_velocity() const { return _rotationVelocity; }
    float player_speed() const { return _playerSpeed; }
    float anim_speed() const { return _animSpeed; }
    float standard_speed() const { return _standardSpeed; }
    float run_speed() const { return _runSpeed; }

private:
    void Movement();
    bool IsPlayerRunning();
    void Animations(bool isRunning, float animInt);

    platform::Vec2 _inputs;
    platform::Ref<platform::input::PlayerInput> _inputActions;
    platform::input::InputAction* _runAction = nullptr;
    platform::Ref<platform::animation::Animator> _animator;
    int _animSpeedId = 0;
    int _animRunId = 0;
    float _animSpeed = 0;
    platform::Ref<platform::physics::Rigidbody> _rigidBody;
    platform::Vec3 _movement;
    float _targetRotation = 0;
    float _rotationVelocity = 0;
    float _playerSpeed = 0;
    float _standardSpeed = 2.0f;
    float _runSpeed = 5.0f;
    platform::Ref<platform::GameObject> _mainCamera;
};
