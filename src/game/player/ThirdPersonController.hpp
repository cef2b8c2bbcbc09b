// The playable characters' controller: walks and sprints relative to the camera on the capsule
// mover, turns smoothly towards the travel direction, jumps and falls under its own gravity,
// orbits the camera target from the look input, plays footstep and landing sounds from animation
// events, and starts the two actions, the punch and the axe throw.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/animation/animation_event.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class MirevaleInputs;
namespace platform {
class Collider;
}
namespace platform::animation {
class Animator;
}
namespace platform::input {
class PlayerInput;
}
namespace platform::physics {
class CharacterController;
}

class ThirdPersonController : public platform::Component {
public:
    float MoveSpeed = 2.0f;
    float SprintSpeed = 5.335f;
    float RotationSmoothTime = 0.12f;
    float SpeedChangeRate = 10.0f;
    std::shared_ptr<const platform::audio::AudioClip> LandingAudioClip;
    std::vector<std::shared_ptr<const platform::audio::AudioClip>> FootstepAudioClips;
    float FootstepAudioVolume = 0.5f;
    float JumpHeight = 1.2f;
    float Gravity = -15.0f;
    float LandingSpeed = 2.5f;
    float JumpTimeout = 0.5f;
    float FallTimeout = 0.15f;
    float AttackTimeout = 0.5f;
    std::vector<platform::Ref<platform::Collider>> AttackCollider;
    bool Grounded = true;
    float GroundedOffset = -0.14f;
    float GroundedRadius = 0.28f;
    std::uint32_t GroundLayers = 0xffffffffu;
    platform::Ref<platform::GameObject> CameraTarget;
    float TopClamp = 70.0f;
    float BottomClamp = -30.0f;
    float CameraAngleOverride = 0.0f;
    bool LockCameraPosition = false;
    platform::Ref<platform::GameObject> AxeonBack;
    platform::Ref<platform::GameObject> AxeonHand;
    platform::Ref<platform::GameObject> AxeReal;
    // The levels whose punch is the two-handed one; the level scene fills it from its level files.
    std::vector<int> SecondPunchLevels;
    bool FirstTimer = false;

    void awake() override;
    void start() override;
    void update() override;
    void late_update() override;

    // Animation events of the character's clips.
    void OnCollider();
    void ResetAttack();
    void OnFootstep(platform::animation::AnimationEvent animationEvent);
    void OnLand(platform::animation::AnimationEvent animationEvent);

    bool IsCurrentDeviceMouse() const;
    // Nothing refuses an action now: on the ground, no punch or throw holds the latch, no sprint
    // is held. The punch and the throw each need it, and the aim marker shows by it.
    bool ActionFree() const;

    // Read by tests and the HUD.
    float speed() const { return _speed; }
    float animation_blend() const { return _animationBlend; }
    float vertical_velocity() const { return _verticalVelocity; }
    float target_rotation() const { return _targetRotation; }
    float camera_target_yaw() const { return _cameraTargetYaw; }
    float camera_target_pitch() const { return _cameraTargetPitch; }
    float jump_timeout_delta() const { return _jumpTimeoutDelta; }

private:
    float StepVolume() const;
    static constexpr float _threshold = 0.01f;

    void ThrowAxe();
    void Attack();
    void JumpAndGravity();
    void GroundedCheck();
    void Move();
    void CameraRotation();
    static float ClampAngle(float angle, float min, float max);

    float _cameraTargetYaw = 0;
    float _cameraTargetPitch = 0;
    float _speed = 0;
    float _animationBlend = 0;
    float _targetRotation = 0;
    float _rotationVelocity = 0;
    float _verticalVelocity = 0;
    float _terminalVelocity = 53.0f;
    float _jumpTimeoutDelta = 0;
    float _fallTimeoutDelta = 0;
    int _animIDSpeed = 0;
    int _animIDGrounded = 0;
    int _animIDJump = 0;
    int _animIDFreeFall = 0;
    int _animIDMotionSpeed = 0;
    int _animIDPunch = 0;
    int _animIDThrow = 0;
    platform::Ref<platform::input::PlayerInput> _playerInput;
    platform::Ref<platform::animation::Animator> _animator;
    platform::Ref<platform::physics::CharacterController> _controller;
    platform::Ref<MirevaleInputs> _input;
    platform::Ref<platform::GameObject> _mainCamera;
    bool _hasAnimator = false;
};
