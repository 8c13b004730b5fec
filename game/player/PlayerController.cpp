/*
 * Moves the walking player by turning stick input, slope, gravity and jumps into one Velocity, in
 * units per second, which CharacterMover applies. Update probes ground, slope and ceiling first
 * because the movement steps rely on the results, then moves, and finally places the foot probe
 * for the next frame and measures the real displacement. Jump and Crouch do not move the body
 * themselves: they set a vertical speed, or a target height that FixedUpdate eases towards. While
 * DefaultMovement, CanDefaultMove and CanDefaultJump are off, another component can steer by
 * writing Velocity.
 */
#include "game/player/PlayerController.h"

#include <cmath>

#include "engine/physics/CharacterMover.h"
#include "game/player/InputManager.h"
#include "game/player/MovementAudioManager.h"
#include "game/player/PlayerState.h"

namespace fc {

void PlayerController::Bind(ClassBuilder<PlayerController>& c) {
  using P = PlayerController;
  c.readOnly("_JoyX", &P::JoyX_)
      .readOnly("_JoyY", &P::JoyY_)
      .readOnly("_InputManager", &P::InputManager_)
      .readOnly("_PlayerState", &P::PlayerState_)
      .readOnly("_CharacterController", &P::CharacterController_)
      .readOnly("_MovementAudioManager", &P::MovementAudioManager_)
      .readOnly("_MoveVector", &P::MoveVector_)
      .field("RunJoystickAngle", &P::RunJoystickAngle)
      .readOnly("Speed", &P::Speed)
      .field("RunSpeed", &P::RunSpeed)
      .field("WalkSpeed", &P::WalkSpeed)
      .field("StrafeSpeed", &P::StrafeSpeed)
      .field("CrouchSpeed", &P::CrouchSpeed)
      .field("CrouchStrafeSpeed", &P::CrouchStrafeSpeed)
      .field("JumpWhileCrouching", &P::JumpWhileCrouching)
      .readOnly("_PreviousVelocity", &P::PreviousVelocity_)
      .readOnly("_LastPlayerPos", &P::LastPlayerPos_)
      .readOnly("PlayerVelocity", &P::PlayerVelocity)
      .readOnly("yVelocity", &P::yVelocity)
      .readOnly("xzPlayerVelocity", &P::xzPlayerVelocity)
      .readOnly("FreeFallTimer", &P::FreeFallTimer)
      .readOnly("_Landed", &P::Landed_)
      .readOnly("IsCrouching", &P::IsCrouching)
      .field("CrouchHeight", &P::CrouchHeight)
      .readOnly("_InitialHeight", &P::InitialHeight_)
      .readOnly("_TargetHeight", &P::TargetHeight_)
      .readOnly("AboveDistanceCheck", &P::AboveDistanceCheck)
      .readOnly("DefaultMovement", &P::DefaultMovement)
      .readOnly("CanDefaultJump", &P::CanDefaultJump)
      .readOnly("CanDefaultMove", &P::CanDefaultMove)
      .readOnly("FrontCollision", &P::FrontCollision)
      .readOnly("_Cameratransform", &P::Cameratransform_)
      .readOnly("_CameraPosition", &P::CameraPosition_)
      .readOnly("_Playerposition", &P::Playerposition_)
      .readOnly("_PreviousYPosition", &P::PreviousYPosition_)
      .field("JumpVelocity", &P::JumpVelocity)
      .field("AirJumps", &P::AirJumps)
      .readOnly("_Jump", &P::Jump_)
      .readOnly("_AirJumps", &P::AirJumps_)
      .readOnly("IsGrounded", &P::IsGrounded)
      .readOnly("Velocity", &P::Velocity)
      .readOnly("_VelocityReset", &P::VelocityReset_)
      .field("Gravity", &P::Gravity)
      .readOnly("_SlopeAngle", &P::SlopeAngle_)
      .readOnly("_SlopeAngle1", &P::SlopeAngle1_)
      .readOnly("_SlopeMultiplier", &P::SlopeMultiplier_)
      .readOnly("_SlopeMoveVector", &P::SlopeMoveVector_)
      .readOnly("_SlopeNormal", &P::SlopeNormal_)
      .readOnly("SphereCastPosition", &P::SphereCastPosition)
      .field("GroundLayer", &P::GroundLayer);
  c.op("Crouch", &P::Crouch).op("Jump", &P::Jump);
}

void PlayerController::Awake() {
  PlayerState_ = GetComponent<PlayerState>();
  InputManager_ = GetComponent<InputManager>();
  CharacterController_ = GetComponent<CharacterMover>();
  MovementAudioManager_ = GetComponent<MovementAudioManager>();
  physics_ = &engine().module<PhysicsWorld>();
}

void PlayerController::Start() {
  DefaultMovement = CanDefaultJump = CanDefaultMove = true;
  VelocityReset_ = false;
  LastPlayerPos_ = transform().position();
  SlopeMultiplier_ = 1;
  // The first child is taken as the camera; without children the eye is simply not moved when
  // crouching.
  Cameratransform_ = transform().childCount() > 0 ? &transform().GetChild(0)->gameObject() : nullptr;
  IsCrouching = false;
  if (CharacterMover* mover = CharacterController_.get()) InitialHeight_ = TargetHeight_ = mover->height;
  AirJumps_ = AirJumps;
}

Transform* PlayerController::cameraTransform() const {
  GameObject* camera = Cameratransform_.get();
  return camera ? &camera->transform() : nullptr;
}

// --- every frame ---

void PlayerController::Update() {
  // A frame in which no time passes (time scale 0) moves nothing: every speed here is a
  // displacement divided by the frame time.
  if (time().deltaTime <= 0 || !CharacterController_ || !InputManager_ || !PlayerState_) return;
  GetJoystickInput();
  CheckIfGrounded();
  SlopeAngle_ = GetGroundSlopeAngle();
  SphereCastAbove();
  ManagePlayermovement();
  SetSphereCastPosition();
  GetPlayerVelocity();
  CheckFrontCollision();
}

void PlayerController::GetJoystickInput() {
  JoyX_ = InputManager_->JoyX();
  JoyY_ = InputManager_->JoyY();
}

bool PlayerController::FootProbe(RaycastHit& hit) const {
  const CharacterMover& mover = *CharacterController_;
  // The sphere has the capsule's own radius and reaches two skin widths down, so the player still
  // counts as grounded while hovering slightly above the floor.
  return physics_->SphereCast(SphereCastPosition, mover.radius, Vec3::down(), hit, 2 * mover.skinWidth, GroundLayer);
}

void PlayerController::CheckIfGrounded() {
  footHit_ = RaycastHit{};
  IsGrounded = FootProbe(footHit_);
}

float PlayerController::GetGroundSlopeAngle() {
  const CharacterMover& mover = *CharacterController_;
  // 1. The thin probe.
  RaycastHit thin;
  // A wide sphere resting on the edge of a step can report a slanted normal although the floor is
  // level. This narrow sphere looks at the ground under the centre and lets step 3 discard such a
  // reading.
  SlopeAngle1_ = physics_->SphereCast(SphereCastPosition, 0.1f, Vec3::down(), thin, 4 * mover.radius, GroundLayer)
                     ? Angle(Vec3::up(), thin.normal)
                     : 0.0f;
  // 2. The foot probe again: nothing has moved since CheckIfGrounded, so its hit stands.
  float footAngle = 0;
  if (footHit_) {
    float angle = Angle(Vec3::up(), footHit_.normal);
    if (angle > 0) {
      footAngle = angle;
      // Stored only for a real slope, so on level ground the old normal remains; users of
      // SlopeNormal_ therefore check SlopeAngle_ first.
      SlopeNormal_ = footHit_.normal;
    }
  }
  // 3. A slope counts only when both probes see a surface that is not level.
  return SlopeAngle1_ == 0 ? 0.0f : footAngle;
}

void PlayerController::SphereCastAbove() {
  const CharacterMover& mover = *CharacterController_;
  Vec3 position = transform().position();
  RaycastHit hit;
  // The result is the free space above the head. With nothing overhead it becomes half the
  // standing height plus two skin widths, one skin width more than HasRoomToStand asks for, so
  // open sky passes that test.
  if (physics_->SphereCast(position, mover.radius, Vec3::up(), hit, 2 * (mover.height + mover.skinWidth),
                           kDefaultRaycastLayers))
    AboveDistanceCheck = Distance(position, hit.point) - (mover.height * 0.5f + mover.skinWidth);
  else
    AboveDistanceCheck = InitialHeight_ * 0.5f + 2 * mover.skinWidth;
}

void PlayerController::ManagePlayermovement() {
  float dt = time().deltaTime;
  CharacterMover& mover = *CharacterController_;
  // The order matters: SetMoveVector reads the SlopeSliding flag set here, the momentum step may
  // copy MoveVector_, and SetVelocity picks between those two results.
  SetSlopeMoveVector(dt);
  SetMoveVector(dt);
  SetVelocityPreviousMomentum(dt);
  SetVelocity(dt);
  // The blend adds a share of the slide vector: 6 percent of it in a frame of 0.02 s.
  if (PlayerState_->SlopeSliding) Velocity = Lerp(Velocity, Velocity + SlopeMoveVector_, 3 * dt);
  // Taken before both moves, so that a fall caught in either of them is noticed below.
  const int fallsBefore = mover.fallsCaught();
  mover.Move(Velocity * dt);
  // Keeps the player on the ground when walking downhill; left out from a jump request until
  // the next landing.
  if (SlopeAngle_ > 0 && DefaultMovement && !Jump_) mover.Move(Vec3::down() * SlopeMultiplier_ * dt);
  // Put back after a fall out of the world: the fall's speed goes with it.
  if (mover.fallsCaught() != fallsBefore) {
    Velocity = Vec3::zero();
    PreviousVelocity_ = Vec3::zero();
    // Without this, GetPlayerVelocity would measure the jump back into the world as a huge speed.
    LastPlayerPos_ = transform().position();
    FreeFallTimer = 0;
  }
  // Gravity follows the move, so a change of vertical speed takes effect in the next frame.
  ManageGravity(dt);
  CheckIfLanded(dt);
  ManagePlayerSpeed(dt);
}

void PlayerController::SetSlopeMoveVector(float dt) {
  if (SlopeAngle_ > CharacterController_->slopeLimit && DefaultMovement) {
    // The pull grows by 10 with each frame on the steep slope, from 10 up to 150, and drops back
    // to 10 as soon as the slope ends.
    if (SlopeMultiplier_ < 150) SlopeMultiplier_ += 10;
    // Down the slope; its length is the sine of the slope angle.
    Vec3 downhill = Cross(Cross(Vec3::up(), SlopeNormal_), SlopeNormal_);
    SlopeMoveVector_ = Lerp(SlopeMoveVector_, downhill * SlopeMultiplier_, 2 * dt);
    PlayerState_->SlopeSliding = true;
  } else {
    SlopeMultiplier_ = 10;
    SlopeMoveVector_ = Vec3::zero();
    PlayerState_->SlopeSliding = false;
  }
  // Only the horizontal pull is kept; the vertical part is left to gravity and to the downward
  // move on slopes.
  SlopeMoveVector_.y = 0;
}

void PlayerController::SetMoveVector(float dt) {
  if (DefaultMovement) {
    Vec3 input = InputManager_->MoveInput();
    // Bends the direction along the slope. SetVelocity uses only x and z, so walking straight up
    // 30 degrees gives about 0.87 of Speed horizontally.
    if (SlopeAngle_ > 0) input = ProjectOnPlane(input, SlopeNormal_);
    // Only the direction counts: the joystick's strength does not scale the speed.
    MoveVector_ = input.normalized() * dt * Speed;
  }
  // Also clears the vector left from an earlier frame when DefaultMovement is off, since the block
  // above is skipped then.
  if (!CanDefaultMove || PlayerState_->SlopeSliding) MoveVector_ = Vec3::zero();
}

void PlayerController::SetVelocityPreviousMomentum(float dt) {
  // Chooses the displacement to aim for when MoveVector_ does not apply directly, mainly in the
  // air. On slopes at or over the limit, or with default movement off, it is MoveVector_ after
  // all; with the stick in use it is the current velocity steered and capped; with the stick at
  // rest it is the current velocity, so the player keeps drifting.
  if (!(SlopeAngle_ < CharacterController_->slopeLimit) || !DefaultMovement) {
    PreviousVelocity_ = MoveVector_;
  } else if (JoyX_ != 0 || JoyY_ != 0) {
    Vec3 steer = ClampLength(transform().right() * JoyX_ + transform().forward() * JoyY_, 1);
    Vec3 v = ClampLength(Velocity + steer * Speed, RunSpeed + StrafeSpeed);
    PreviousVelocity_ = v * dt;
  } else {
    PreviousVelocity_ = Velocity * dt;
  }
}

void PlayerController::SetVelocity(float dt) {
  // Both candidates are displacements per frame, hence the division by dt. At 0.02 s a fifth of
  // the gap closes per frame: from 0 towards 5 the speed becomes 1, then 1.8. Velocity.y is left
  // alone because jumps, gravity and climbing own it.
  Vec3 s = IsGrounded && DefaultMovement ? MoveVector_ : PreviousVelocity_;
  Velocity.x = Lerp(Velocity.x, s.x / dt, 10 * dt);
  Velocity.z = Lerp(Velocity.z, s.z / dt, 10 * dt);
}

void PlayerController::ManageGravity(float dt) {
  if (!IsGrounded && DefaultMovement) {
    VelocityReset_ = false;
    // Gravity is added with its sign, so it must be negative to pull down.
    Velocity.y += Gravity * dt;
  } else if (IsGrounded && !VelocityReset_ && DefaultMovement) {
    // Once per ground contact.
    Jump_ = false;
    // Stays set until the player is off the ground. A jump's upward speed is therefore not
    // replaced by -2 in the first frames, when the foot probe may still reach the floor.
    VelocityReset_ = true;
    Velocity.y = -2;
  }
}

void PlayerController::CheckIfLanded(float dt) {
  // Only a fall timed at more than 0.2 s counts as a landing: stepping off a kerb for 0.15 s just
  // clears the timer, while a 0.5 s drop sets Landed_. The flag then holds on the ground and falls
  // at the next take-off.
  if (!Landed_ && FreeFallTimer > 0.2f) {
    if (IsGrounded) {
      Landed_ = true;
      FreeFallTimer = 0;
      return;
    }
  } else if (IsGrounded) {
    FreeFallTimer = 0;
    return;
  } else {
    Landed_ = false;
  }
  // Airborne: the fall is timed while not climbing and not rising (the speed measured last frame).
  if (!PlayerState_->Climbing && yVelocity <= 0)
    FreeFallTimer += dt;
  else
    FreeFallTimer = 0;
}

void PlayerController::SetSphereCastPosition() {
  const CharacterMover& mover = *CharacterController_;
  // The centre of the capsule's lower sphere: for height 2 and radius 0.5 it lies 0.5 below the
  // body's centre. Climbing starts its own probe from here too.
  SphereCastPosition = transform().position() - Vec3{0, mover.height * 0.5f - mover.radius, 0};
}

void PlayerController::GetPlayerVelocity() {
  float dt = time().deltaTime;
  if (dt <= 0) return;
  Vec3 position = transform().position();
  Vec3 d = position - LastPlayerPos_;
  // Measured from the distance really covered, so pushing against a wall reads as 0. Rounding to
  // two decimals turns jitter such as 0.004 into exactly 0, which the comparison with 0 in Jump
  // depends on.
  PlayerVelocity = RoundHalfEven(d.length() / dt * 100) / 100;
  xzPlayerVelocity = std::sqrt(d.x * d.x + d.z * d.z) / dt;
  yVelocity = d.y / dt;
  LastPlayerPos_ = position;
}

void PlayerController::CheckFrontCollision() {
  const CharacterMover& mover = *CharacterController_;
  RaycastHit hit;
  FrontCollision = physics_->Raycast(transform().position(), transform().forward(), hit,
                                     mover.radius + 2 * mover.skinWidth, kDefaultRaycastLayers);
}

// --- speed choice ---

bool PlayerController::RunTest(float runJoystickAngle, float joyX, float joyY, float m) {
  // The angle is the width of the forward sector in which the stick means running. At 90, h is 45
  // degrees and joyX may reach 0.707; at 180 the whole forward half counts. Above 180 some
  // backward tilt is allowed: at 240, joyY may go down to -0.5. In each case m must exceed 0.7.
  float a = runJoystickAngle;
  float h = (180 - a) * 0.5f * 3.1415927f / 180;  // radians
  if (a <= 180) return std::fabs(joyX) <= std::fabs(std::cos(h)) && joyY >= 0 && m > 0.7f;
  return (joyY >= 0 || std::fabs(joyY) <= std::fabs(std::sin(h))) && m > 0.7f;
}

void PlayerController::ManagePlayerSpeed(float dt) {
  if (!DefaultMovement) return;
  // In the air the speed eases towards the strafe value, so take-off causes no jolt; on the ground
  // it switches at once.
  if (!IsGrounded) {
    // Air jumps are not restored in the air.
    Speed = Lerp(Speed, IsCrouching ? CrouchStrafeSpeed : StrafeSpeed, 10 * dt);
    return;
  }
  if (IsCrouching) {
    Speed = CrouchSpeed;
  } else {
    float m = InputManager_->MoveInput().length();
    Speed = RunTest(RunJoystickAngle, JoyX_, JoyY_, m) ? RunSpeed : WalkSpeed;
  }
  // Refilled in every grounded frame under default movement, so the count is full when the player
  // leaves the ground.
  AirJumps_ = AirJumps;
}

// --- posture and jumps ---

bool PlayerController::HasRoomToStand() const {
  const CharacterMover* mover = CharacterController_.get();
  float skin = mover ? mover->skinWidth : 0;
  // Measured above the current head: a standing height of 2 and a skin of 0.08 require 1.08 of
  // free space. Jump uses the same test, so a low ceiling blocks jumping as well as standing up.
  return AboveDistanceCheck >= InitialHeight_ * 0.5f + skin;
}

void PlayerController::Crouch() {
  if (IsCrouching) {
    // Refusing here leaves flag, state and target height untouched, so the player stays crouched
    // and can try again.
    if (!HasRoomToStand()) return;
    IsCrouching = false;
    if (PlayerState_) PlayerState_->Crouching = false;
    TargetHeight_ = InitialHeight_;
  } else {
    IsCrouching = true;
    TargetHeight_ = CrouchHeight;
    if (PlayerState_) PlayerState_->Crouching = true;
  }
}

void PlayerController::FixedUpdate() { ManageCrouching(time().deltaTime); }

void PlayerController::ManageCrouching(float dt) {
  CharacterMover* mover = CharacterController_.get();
  if (!mover) return;
  Transform& body = transform();
  // 1. The capsule's height.
  mover->height = Lerp(mover->height, TargetHeight_, 7 * dt);
  // 2. The eye, 0.1 below the top of the target capsule.
  if (Transform* camera = cameraTransform()) {
    Vec3 eye = camera->position();
    CameraPosition_ = {eye.x, body.position().y + TargetHeight_ * 0.5f - 0.1f, eye.z};
    Vec3 eased = Lerp(eye, CameraPosition_, 7 * dt);
    if (eased != eye) camera->SetPosition(eased);  // at rest nothing moves: no transform change to sync
  }
  // 3-4. The body, so that the bottom of the capsule stays where it is.
  Vec3 p = body.position();
  // Uses the height just eased in step 1, so that step has to come first. From centre 1 and height
  // 2 towards 1, a step of 0.02 s gives height 1.86 and centre 0.94, which leaves the bottom
  // within about 0.01 of the floor.
  PreviousYPosition_ = p.y - mover->height * 0.5f - mover->skinWidth;
  Playerposition_ = {p.x, PreviousYPosition_ + TargetHeight_ * 0.5f + mover->skinWidth, p.z};
  Vec3 eased = Lerp(p, Playerposition_, 7 * dt);
  if (eased != p) body.SetPosition(eased);
}

void PlayerController::Jump() {
  // While climbing this flag is off, so the press falls through to Climbing::ClimbJump, which
  // InputManager calls next.
  if (!CanDefaultJump) return;
  Jump_ = true;  // for every request that gets this far, granted or not
  if (IsCrouching && !JumpWhileCrouching) return;
  const CharacterMover* mover = CharacterController_.get();
  float slopeLimit = mover ? mover->slopeLimit : 0;
  // On ground steeper than the limit only a player standing still may jump.
  if (!(SlopeAngle_ < slopeLimit) && PlayerVelocity != 0) return;
  if (!HasRoomToStand()) return;
  if (IsGrounded) {
    if (MovementAudioManager_) MovementAudioManager_->PlayJumpSound();
    // Assigned rather than added, here and for air jumps: falling at -8 with JumpVelocity 5, an
    // air jump still starts at 5.
    Velocity.y = JumpVelocity;
  } else if (AirJumps_ >= 1) {
    if (MovementAudioManager_) MovementAudioManager_->PlayJumpSound();
    Velocity.y = JumpVelocity;
    AirJumps_ -= 1;
  }
}

}  // namespace fc
