// Climbing surfaces on chosen layers: walking into one (or touching one in the air) makes the
// player cling to it; the joystick then moves the player up, down and sideways along it, and a
// jump press pushes the player off. While climbing it clears the controller's DefaultMovement,
// CanDefaultMove and CanDefaultJump and writes its Velocity every frame; it gives them back in
// the first frame without a climbable surface ahead.
#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace fc {

class CharacterMover;
class InputManager;
class MovementAudioManager;
class PlayerController;
class PlayerState;

class Climbing : public Component {
  FC_COMPONENT(Climbing, Component)
 public:
  // Tunables: set by the scene.
  float ClimbingSpeed = 0;
  float ClimbJumpVelocity = 0;
  LayerMask ClimbingLayer = 0;

  // Run-time state: reported, never set by a scene.
  bool CanClimb = false;

  // A jump press while climbing: pushes the player off the surface and upwards.
  void ClimbJump();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void CheckForClimbing();
  void SetClimbingMovementVector();
  void SetClimbingVelocity();
  void SetDefaultMovement();
  void SphereCastFront();

  // Internal state, in declared order.
  Ref<PlayerState> PlayerState_;
  Ref<PlayerController> PlayerController_;
  Ref<InputManager> InputManager_;
  Ref<CharacterMover> CharacterController_;
  Ref<MovementAudioManager> MovementAudioManager_;
  bool Climbing_ = false;
  bool Reset_ = false;
  float NormalAngle = 0;
  float FrontDistanceCheck = 0;
  Vec3 RayCastPosition_;
  Vec3 Dir_;
  Vec3 HitNormal_;
  Vec3 ClimbingMovement_;
  Vec3 ClimbJumpVector_;

  PhysicsWorld* physics_ = nullptr;
};

}  // namespace fc
