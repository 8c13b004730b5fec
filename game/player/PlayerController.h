// The first-person controller of the walking player. Every frame it probes the ground and the
// space above the head, builds a velocity from the move input, the previous velocity and the
// slope under the feet, moves the character mover, applies gravity, detects landings, picks the
// next frame's speed and measures how fast the player actually moved. Crouching (eased every
// physics step), jumping and the speed choice live here too.
//
// Three public flags let Sliding and Climbing take parts of the movement over:
// DefaultMovement (the controller's own model is in charge), CanDefaultMove (input may move the
// player) and CanDefaultJump (Jump may act); those components write Velocity while they act.
//
// The player object carries the character mover centred on its origin (every height here is
// measured from the object's position), InputManager, PlayerState, MovementAudioManager, and
// the camera as its first child.
#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace fc {

class CharacterMover;
class InputManager;
class MovementAudioManager;
class PlayerState;

class PlayerController : public Component {
  FC_COMPONENT(PlayerController, Component)
 public:
  // Tunables: set by the scene.
  float RunJoystickAngle = 0;
  float RunSpeed = 0;
  float WalkSpeed = 0;
  float StrafeSpeed = 0;
  float CrouchSpeed = 0;
  float CrouchStrafeSpeed = 0;
  bool JumpWhileCrouching = false;
  float CrouchHeight = 0;
  float JumpVelocity = 0;
  int AirJumps = 0;
  float Gravity = 0;
  LayerMask GroundLayer = 0;

  // Run-time state: reported, never set by a scene. The player's other components read it;
  // Sliding and Climbing also write Velocity and the three control flags.
  float Speed = 0;
  float PlayerVelocity = 0;
  float yVelocity = 0;
  float xzPlayerVelocity = 0;
  float FreeFallTimer = 0;
  bool IsCrouching = false;
  float AboveDistanceCheck = 0;
  bool DefaultMovement = false;
  bool CanDefaultJump = false;
  bool CanDefaultMove = false;
  bool FrontCollision = false;
  bool IsGrounded = false;
  Vec3 Velocity;
  Vec3 SphereCastPosition;

  // True from a landing after more than 0.2 s of falling until the player next leaves the ground.
  bool Landed() const { return Landed_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // Toggles between standing and crouching; standing up needs room above the head.
  void Crouch();
  // Grants or refuses a jump request.
  void Jump();
  // Room to stand: the free space above the head fits the standing height (also while crouched).
  bool HasRoomToStand() const;

  // The steps of a frame, in their order.
  void GetJoystickInput();
  void CheckIfGrounded();
  float GetGroundSlopeAngle();
  void SphereCastAbove();
  void ManagePlayermovement();
  void SetSphereCastPosition();
  void GetPlayerVelocity();
  void CheckFrontCollision();

  // The run test of the speed choice: the joystick reading (x, y) and the move input's length
  // m against the sector of opening angle runJoystickAngle centred on straight ahead.
  static bool RunTest(float runJoystickAngle, float joyX, float joyY, float m);

 private:
  void SetSlopeMoveVector(float dt);
  void SetMoveVector(float dt);
  void SetVelocityPreviousMomentum(float dt);
  void SetVelocity(float dt);
  void ManageGravity(float dt);
  void CheckIfLanded(float dt);
  void ManagePlayerSpeed(float dt);
  void ManageCrouching(float dt);
  // The foot probe: a sphere of the capsule's radius cast down from SphereCastPosition.
  bool FootProbe(RaycastHit& hit) const;
  Transform* cameraTransform() const;

  // Internal state, in declared order.
  float JoyX_ = 0;
  float JoyY_ = 0;
  Ref<InputManager> InputManager_;
  Ref<PlayerState> PlayerState_;
  Ref<CharacterMover> CharacterController_;
  Ref<MovementAudioManager> MovementAudioManager_;
  Vec3 MoveVector_;
  Vec3 PreviousVelocity_;
  Vec3 LastPlayerPos_;
  bool Landed_ = false;
  float InitialHeight_ = 0;
  float TargetHeight_ = 0;
  Ref<GameObject> Cameratransform_;  // the camera object: the player's first child
  Vec3 CameraPosition_;
  Vec3 Playerposition_;
  float PreviousYPosition_ = 0;
  bool Jump_ = false;
  int AirJumps_ = 0;
  bool VelocityReset_ = false;
  float SlopeAngle_ = 0;
  float SlopeAngle1_ = 0;
  float SlopeMultiplier_ = 0;
  Vec3 SlopeMoveVector_;
  Vec3 SlopeNormal_;

  PhysicsWorld* physics_ = nullptr;
  RaycastHit footHit_;  // this frame's foot probe, read again by the slope probe
};

}  // namespace fc
