/*
 * Drives a character controller from the input fields: each update handles throw and attack, then
 * vertical speed, the ground test and the move, and late_update turns the camera target. Grounded,
 * _verticalVelocity and FirstTimer carry the state between these steps. FirstTimer is the action
 * lock: ThrowAxe and Attack set it, and ResetAttack must run before another action can start.
 * Since the ground test comes after the actions and the jump, those work with the previous frame's
 * result, while Move already uses the vertical speed computed in the same frame.
 */
#include "game/player/ThirdPersonController.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/GameData.hpp"
#include "game/player/MirevaleInputs.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/input/player_input.hpp"
#include "platform/math/helpers.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

using platform::Vec2;
using platform::Vec3;

void ThirdPersonController::awake() {
    if (!_mainCamera) _mainCamera = engine().find_with_tag("MainCamera");
}

void ThirdPersonController::start() {
    // Takes over the target's yaw so that the first CameraRotation continues from it instead of
    // swinging the view to another angle.
    if (CameraTarget) _cameraTargetYaw = CameraTarget->transform().rotation().euler_angles().y;
    _animator = get_component<platform::animation::Animator>();
    _hasAnimator = bool(_animator);
    _controller = get_component<platform::physics::CharacterController>();
    _input = get_component<MirevaleInputs>();
    _playerInput = get_component<platform::input::PlayerInput>();
    using platform::animation::Animator;
    _animIDSpeed = Animator::string_to_hash("Speed");
    _animIDGrounded = Animator::string_to_hash("Grounded");
    _animIDJump = Animator::string_to_hash("Jump");
    _animIDFreeFall = Animator::string_to_hash("FreeFall");
    _animIDMotionSpeed = Animator::string_to_hash("MotionSpeed");
    _animIDPunch = Animator::string_to_hash("Punch");
    _animIDThrow = Animator::string_to_hash("throw");
    _jumpTimeoutDelta = JumpTimeout;
    _fallTimeoutDelta = FallTimeout;
}

void ThirdPersonController::update() {
    // Fetched every frame, so an animator added, replaced or removed during play is noticed;
    // _hasAnimator then guards the animator calls below.
    _animator = get_component<platform::animation::Animator>();
    _hasAnimator = bool(_animator);
    ThrowAxe();
    Attack();
    JumpAndGravity();
    GroundedCheck();
    Move();
}

void ThirdPersonController::late_update() { CameraRotation(); }

bool ThirdPersonController::IsCurrentDeviceMouse() const {
    return _playerInput && _playerInput->current_control_scheme() == "KeyboardMouse";
}

bool ThirdPersonController::ActionFree() const {
    const MirevaleInputs* input = _input.get();
    // A request refused here is not cleared: one made in the air or in a sprint stays set in the
    // input and starts once the character is on the ground and not sprinting.
    return Grounded && !FirstTimer && !(input && input->sprint);
}

void ThirdPersonController::ThrowAxe() {
    // An attack asked for at the same time wins, because the throw gives way to it.
    if (!ActionFree() || _input->Attack || !_input->Throw) return;
    if (_hasAnimator) _animator->set_trigger(_animIDThrow);
    AxeonBack->set_active(false);
    AxeonBack->set_active(false);
    AxeReal->set_active(true);
    FirstTimer = true;
}

void ThirdPersonController::Attack() {
    if (!ActionFree() || !_input->Attack) return;
    // The level number picks the punch: with levels 3 and 5 listed, level 5 plays type 1 and level
    // 4 type 0.
    const bool second_variant =
        std::find(SecondPunchLevels.begin(), SecondPunchLevels.end(), GameData::LevelNo) != SecondPunchLevels.end();
    if (_hasAnimator) {
        // Set before the trigger, so the type is already right when the punch transition is
        // evaluated.
        _animator->set_integer("AttackType", second_variant ? 1 : 0);
        _animator->set_trigger(_animIDPunch);
    }
    FirstTimer = true;
}

void ThirdPersonController::JumpAndGravity() {
    const float dt = engine().time().delta();
    if (Grounded) {
        _fallTimeoutDelta = FallTimeout;
        if (_hasAnimator) {
            _animator->set_bool(_animIDJump, false);
            _animator->set_bool(_animIDFreeFall, false);
        }
        // A small downward speed instead of 0 keeps the body pressed to the ground on slopes and
        // steps, and stops fall speed from building up while standing.
        if (_verticalVelocity < 0.0f) _verticalVelocity = -2.0f;
        if (_input->jump && _jumpTimeoutDelta <= 0.0f) {
            // The launch speed that reaches JumpHeight under Gravity, from v² = 2gh; Gravity has
            // to be negative for the root to exist. Height 1.2 and gravity -15 give 6.
            // LandingSpeed scales gravity on the way up as well, so above 1 it lowers the real
            // peak.
            _verticalVelocity = std::sqrt(JumpHeight * -2.0f * Gravity);
            if (_hasAnimator) _animator->set_bool(_animIDJump, true);
        }
        // Counts down only on the ground, so JumpTimeout is the pause between landing and the next
        // jump.
        if (_jumpTimeoutDelta >= 0.0f) _jumpTimeoutDelta -= dt;
    } else {
        _jumpTimeoutDelta = JumpTimeout;
        // FreeFall starts only after FallTimeout has run out in the air, so walking down a stair
        // or a small ledge does not flicker into the falling pose.
        if (_fallTimeoutDelta >= 0.0f)
            _fallTimeoutDelta -= dt;
        else if (_hasAnimator)
            _animator->set_bool(_animIDFreeFall, true);
        // Drops a press made in the air; otherwise it would fire as a jump after landing.
        _input->jump = false;
    }
    platform::log::debug("Log    _verticalVelocity <<<  {}    _terminalVelocity    {}", _verticalVelocity, _terminalVelocity);
    if (_verticalVelocity < _terminalVelocity) _verticalVelocity += Gravity * dt * LandingSpeed;
}

void ThirdPersonController::GroundedCheck() {
    Vec3 position = transform().position();
    // The offset is subtracted, so a negative one raises the sphere: -0.14 puts its centre 0.14
    // above the character's origin.
    Vec3 sphere{position.x, position.y - GroundedOffset, position.z};
    // Touching one collider in GroundLayers is enough. Triggers are left out, so standing inside a
    // pickup or event zone is not standing on ground.
    Grounded = !platform::physics::overlap_sphere(engine(), sphere, GroundedRadius, GroundLayers,
                                                  platform::physics::TriggerQuery::ignore)
                    .empty();
    if (_hasAnimator) _animator->set_bool(_animIDGrounded, Grounded);
}

void ThirdPersonController::Move() {
    const float dt = engine().time().delta();
    float targetSpeed = _input->sprint ? SprintSpeed : MoveSpeed;
    // Comes after the sprint choice, so holding sprint without a direction still means standing.
    if (platform::is_zero(_input->move)) targetSpeed = 0.0f;

    Vec3 velocity = _controller->velocity();
    // Measured from what the controller really did, without the vertical part, so a character
    // stopped by a wall accelerates from its real speed again.
    float currentHorizontalSpeed = platform::length(Vec3{velocity.x, 0.0f, velocity.z});
    const float speedOffset = 0.1f;
    // Keys always count as full push; only with analogMovement does a half-pushed stick give 0.5
    // and so half the speed.
    float inputMagnitude = _input->analogMovement ? platform::length(_input->move) : 1.0f;

    if (currentHorizontalSpeed < targetSpeed - speedOffset || currentHorizontalSpeed > targetSpeed + speedOffset) {
        // Closes a fraction of the gap each frame: from 0 to 2 with a rate of 10 and a frame of
        // 0.02 s the first step gives 0.4, the next 0.72. The 0.1 band around the target ends this
        // approach, which alone would only creep closer.
        _speed = platform::lerp(currentHorizontalSpeed, targetSpeed * inputMagnitude, dt * SpeedChangeRate);
        _speed = std::nearbyint(_speed * 1000.0f) / 1000.0f;  // three decimals, ties to even
    } else {
        _speed = targetSpeed;
    }

    _animationBlend = platform::lerp(_animationBlend, targetSpeed, dt * SpeedChangeRate);
    // The blend nears zero without reaching it, so the tail is cut to let the idle pose settle
    // fully.
    if (_animationBlend < 0.01f) _animationBlend = 0.0f;

    Vec3 inputDirection = platform::normalized(Vec3{_input->move.x, 0.0f, _input->move.y});
    // Without input _targetRotation keeps its last value, so the character slows down along its
    // old direction instead of turning to face north.
    if (!platform::is_zero(_input->move)) {
        // Stick left (-1, 0) is -90 degrees; with the camera at yaw 30 the target becomes -60.
        _targetRotation = std::atan2(inputDirection.x, inputDirection.z) * platform::rad2deg +
                          _mainCamera->transform().euler_angles().y;
        float rotation = platform::smooth_damp_angle(transform().euler_angles().y, _targetRotation, _rotationVelocity,
                                                     RotationSmoothTime, std::numeric_limits<float>::infinity(), dt);
        transform().set_rotation(platform::Quat::euler({0.0f, rotation, 0.0f}));
    }

    // Uses the target heading, not the smoothed one, so the path changes at once while the body is
    // still turning.
    Vec3 targetDirection = platform::normalized(platform::Quat::euler({0.0f, _targetRotation, 0.0f}) * Vec3{0, 0, 1});
    // Walking and falling go into a single move call, so the velocity read back next frame covers
    // both. Each part is scaled by the frame time exactly once.
    _controller->move(targetDirection * (_speed * dt) + Vec3{0.0f, _verticalVelocity, 0.0f} * dt);

    if (_hasAnimator) {
        _animator->set_float(_animIDSpeed, _animationBlend);
        _animator->set_float(_animIDMotionSpeed, inputMagnitude);
    }
}

float ThirdPersonController::ClampAngle(float angle, float min, float max) {
    // Takes off at most one turn per call: 370 becomes 10 and -365 becomes -5, but 800 would still
    // be 440. That is enough because it runs every frame on small changes. The wrap comes before
    // the clamp, so the limits apply to the wrapped angle.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return platform::clamp(angle, min, max);
}

void ThirdPersonController::CameraRotation() {
    // Compares the squared length, so _threshold is a squared value too. Tiny stick drift below it
    // does not move the camera.
    if (platform::length_squared(_input->look) >= _threshold && !LockCameraPosition) {
        // A mouse delta is already the distance moved in this frame, while a stick gives a rate:
        // 100 over a frame of 0.02 s turns by 2 degrees. Scaling the mouse as well would tie its
        // speed to the frame rate.
        float multiplier = IsCurrentDeviceMouse() ? 1.0f : engine().time().delta();
        _cameraTargetYaw += _input->look.x * multiplier;
        _cameraTargetPitch += _input->look.y * multiplier;
    }
    // The limits are the whole float range, so yaw is only wrapped and can circle freely; pitch is
    // held between its two clamps.
    _cameraTargetYaw = ClampAngle(_cameraTargetYaw, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
    _cameraTargetPitch = ClampAngle(_cameraTargetPitch, BottomClamp, TopClamp);
    // The override is added to the result alone, not to the stored pitch, so it does not add up
    // from frame to frame and is not clamped.
    CameraTarget->transform().set_rotation(
        platform::Quat::euler({_cameraTargetPitch + CameraAngleOverride, _cameraTargetYaw, 0.0f}));
}

void ThirdPersonController::OnCollider() {
    // Opens the hit window by activating the colliders' objects; ResetAttack closes it again.
    for (auto& collider : AttackCollider) collider->game_object().set_active(true);
}

// Ends a throw or an attack: hit objects off, lock released, both requests cleared. Because the
// flags are cleared here, a press made during the action is dropped instead of queued. Without
// this call FirstTimer stays set and ActionFree refuses every further action.
void ThirdPersonController::ResetAttack() {
    for (auto& collider : AttackCollider) collider->game_object().set_active(false);
    FirstTimer = false;
    _input->Attack = false;
    _input->Throw = false;
}

// Steps are sound effects like any other: the menu's sound volume (and its Sound off) scales them.
float ThirdPersonController::StepVolume() const { return FootstepAudioVolume * GameData::SoundSen; }

void ThirdPersonController::OnFootstep(platform::animation::AnimationEvent animationEvent) {
    // While clips blend, each can send its own step event; only one with more than half the weight
    // is heard, so a walk and run mix does not double the steps. The empty check keeps the index
    // below from pointing at nothing.
    if (animationEvent.clip_weight <= 0.5f || FootstepAudioClips.empty()) return;
    int index = engine().random().range(0, static_cast<int>(FootstepAudioClips.size()));
    platform::audio::AudioSource::play_clip_at_point(engine(), FootstepAudioClips[index], _controller->world_center(),
                                                      StepVolume());
}

void ThirdPersonController::OnLand(platform::animation::AnimationEvent animationEvent) {
    // The same weight rule as for steps, here with a single clip.
    if (animationEvent.clip_weight <= 0.5f) return;
    platform::audio::AudioSource::play_clip_at_point(engine(), LandingAudioClip, _controller->world_center(),
                                                      StepVolume());
}

AXESTORM_REGISTER_COMPONENT(ThirdPersonController) {
    type.field("MoveSpeed", &ThirdPersonController::MoveSpeed)
        .field("SprintSpeed", &ThirdPersonController::SprintSpeed)
        .field("RotationSmoothTime", &ThirdPersonController::RotationSmoothTime)
        .field("SpeedChangeRate", &ThirdPersonController::SpeedChangeRate)
        .field("LandingAudioClip", &ThirdPersonController::LandingAudioClip)
        .field("FootstepAudioClips", &ThirdPersonController::FootstepAudioClips)
        .field("FootstepAudioVolume", &ThirdPersonController::FootstepAudioVolume)
        .field("JumpHeight", &ThirdPersonController::JumpHeight)
        .field("Gravity", &ThirdPersonController::Gravity)
        .field("LandingSpeed", &ThirdPersonController::LandingSpeed)
        .field("JumpTimeout", &ThirdPersonController::JumpTimeout)
        .field("FallTimeout", &ThirdPersonController::FallTimeout)
        .field("AttackTimeout", &ThirdPersonController::AttackTimeout)
        .field("AttackCollider", &ThirdPersonController::AttackCollider)
        .field("Grounded", &ThirdPersonController::Grounded)
        .field("GroundedOffset", &ThirdPersonController::GroundedOffset)
        .field("GroundedRadius", &ThirdPersonController::GroundedRadius)
        .field("GroundLayers", &ThirdPersonController::GroundLayers)
        .field("CameraTarget", &ThirdPersonController::CameraTarget)
        .field("TopClamp", &ThirdPersonController::TopClamp)
        .field("BottomClamp", &ThirdPersonController::BottomClamp)
        .field("CameraAngleOverride", &ThirdPersonController::CameraAngleOverride)
        .field("LockCameraPosition", &ThirdPersonController::LockCameraPosition)
        .field("AxeonBack", &ThirdPersonController::AxeonBack)
        .field("AxeonHand", &ThirdPersonController::AxeonHand)
        .field("AxeReal", &ThirdPersonController::AxeReal)
        .field("SecondPunchLevels", &ThirdPersonController::SecondPunchLevels)
        .field("FirstTimer", &ThirdPersonController::FirstTimer)
        .method("OnCollider", &ThirdPersonController::OnCollider)
        .method("ResetAttack", &ThirdPersonController::ResetAttack)
        .method("OnFootstep", &ThirdPersonController::OnFootstep)
        .method("OnLand", &ThirdPersonController::OnLand);
}
