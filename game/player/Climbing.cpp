/*
 * Decides each frame whether the player clings to a surface ahead and, if so, drives the
 * controller's Velocity directly. CheckForClimbing settles Climbing_, Dir_ and HitNormal_; the
 * movement and velocity steps build on them, and SetDefaultMovement then switches the controller's
 * own movement off or back on. SphereCastFront comes last because it measures FrontDistanceCheck,
 * the reach of the next frame's probe. ClimbJump is called from outside this sequence and leaves a
 * vector that SetClimbingVelocity adds while the cling lasts.
 */
#include "game/player/Climbing.h"

#include "engine/physics/CharacterMover.h"
#include "game/player/InputManager.h"
#include "game/player/MovementAudioManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerState.h"

namespace fc {

void Climbing::Bind(ClassBuilder<Climbing>& c) {
  using C = Climbing;
  c.readOnly("CanClimb", &C::CanClimb)
      .readOnly("_PlayerState", &C::PlayerState_)
      .readOnly("_PlayerController", &C::PlayerController_)
      .readOnly("_InputManager", &C::InputManager_)
      .readOnly("_CharacterController", &C::CharacterController_)
      .readOnly("_MovementAudioManager", &C::MovementAudioManager_)
      .readOnly("_Climbing", &C::Climbing_)
      .readOnly("_Reset", &C::Reset_)
      .field("ClimbingSpeed", &C::ClimbingSpeed)
      .field("ClimbJumpVelocity", &C::ClimbJumpVelocity)
      .readOnly("NormalAngle", &C::NormalAngle)
      .readOnly("FrontDistanceCheck", &C::FrontDistanceCheck)
      .field("ClimbingLayer", &C::ClimbingLayer)
      .readOnly("_RayCastPosition", &C::RayCastPosition_)
      .readOnly("_Dir", &C::Dir_)
      .readOnly("_HitNormal", &C::HitNormal_)
      .readOnly("_ClimbingMovement", &C::ClimbingMovement_)
      .readOnly("_ClimbJumpVector", &C::ClimbJumpVector_);
  c.op("ClimbJump", &C::ClimbJump);
}

void Climbing::Awake() {
  PlayerController_ = GetComponent<PlayerController>();
  CharacterController_ = GetComponent<CharacterMover>();
  InputManager_ = GetComponent<InputManager>();
  PlayerState_ = GetComponent<PlayerState>();
  MovementAudioManager_ = GetComponent<MovementAudioManager>();
  // Update tests the component references it needs but not this pointer, so Awake has to run
  // first.
  physics_ = &engine().module<PhysicsWorld>();
}

void Climbing::Start() { CanClimb = true; }

void Climbing::Update() {
  if (!PlayerController_ || !CharacterController_ || !InputManager_ || !PlayerState_) return;
  if (CanClimb) CheckForClimbing();
  if (Climbing_) SetClimbingMovementVector();
  SetClimbingVelocity();
  SetDefaultMovement();
  SphereCastFront();
}

void Climbing::CheckForClimbing() {
  const CharacterMover& mover = *CharacterController_;
  const InputManager& input = *InputManager_;
  RayCastPosition_ = PlayerController_->SphereCastPosition - Vec3{0, mover.radius / 3, 0};
  RaycastHit hit;
  if (physics_->SphereCast(RayCastPosition_, mover.radius + 0.001f, transform().forward(), hit, FrontDistanceCheck,
                           ClimbingLayer)) {
    Dir_ = Cross(transform().right(), hit.normal);  // up along the surface
    HitNormal_ = hit.normal;
    Vec3 move = input.MoveInput();
    // 180 means the stick pushes straight into the surface, 90 along it. No input gives 0, so a
    // grounded player who merely stands next to a wall does not start climbing.
    NormalAngle = move == Vec3::zero() ? 0.0f : Angle(move, hit.normal);
    if (PlayerController_->IsGrounded)
      Climbing_ = NormalAngle > 90 && !PlayerState_->Crouching;  // the input pushes into the surface
    else if (!PlayerState_->Crouching)
      Climbing_ = true;
  } else {
    HitNormal_ = Vec3::zero();
    Climbing_ = false;
  }
}

void Climbing::SetClimbingMovementVector() {
  const InputManager& input = *InputManager_;
  Vec3 sideways = transform().right() * input.JoyX() * 0.3f;
  float upward = input.JoyY();
  // The head at a ceiling: no further up.
  if (PlayerController_->AboveDistanceCheck < 2 * CharacterController_->skinWidth && input.JoyY() > 0) upward = 0;
  // The clamp comes before the scaling, so a diagonal is no faster than ClimbingSpeed. With the
  // stick fully sideways and ClimbingSpeed 2, the player moves at 0.6.
  ClimbingMovement_ = ClampLength(sideways + Dir_ * upward, 1) * ClimbingSpeed;
}

void Climbing::SetClimbingVelocity() {
  // The jump vector stays in the sum for as long as the cling lasts and is cleared once it ends,
  // so one press keeps pushing until the surface is lost.
  if (Climbing_)
    PlayerController_->Velocity = ClimbingMovement_ + ClimbJumpVector_;
  else
    ClimbJumpVector_ = Vec3::zero();
}

void Climbing::SetDefaultMovement() {
  PlayerController& controller = *PlayerController_;
  if (Climbing_) {
    Reset_ = false;
    controller.DefaultMovement = controller.CanDefaultMove = controller.CanDefaultJump = false;
    PlayerState_->Climbing = true;
  } else if (!Reset_) {
    // Reset_ lets this run once per climb, so the flags are not overwritten in every frame spent
    // off the wall.
    controller.DefaultMovement = controller.CanDefaultJump = controller.CanDefaultMove = true;
    PlayerState_->Climbing = false;
    Reset_ = true;
  }
}

void Climbing::SphereCastFront() {
  const CharacterMover& mover = *CharacterController_;
  // With a radius of 0.5 and a wall 0.53 from the centre, the next reach is 0.03.
  Vec3 position = transform().position();
  RaycastHit hit;
  // The next probe reaches as far as the gap between the capsule and the nearest thing ahead.
  if (physics_->Raycast(position, transform().forward(), hit, mover.radius + mover.skinWidth, kDefaultRaycastLayers))
    FrontDistanceCheck = Distance(position, hit.point) - mover.radius;
  else
    FrontDistanceCheck = mover.skinWidth;
}

void Climbing::ClimbJump() {
  if (!Climbing_) return;
  if (MovementAudioManager_) MovementAudioManager_->PlayJumpSound();
  // Assigned, not added, so repeated presses do not build up. A normal of (0, 0, -1) and
  // ClimbJumpVelocity 3 give (0, 6, -3).
  ClimbJumpVector_ = (HitNormal_ + Vec3::up() * 2) * ClimbJumpVelocity;
}

}  // namespace fc
