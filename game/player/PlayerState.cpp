/*
 * Derives the idle, walking, running and in-air flags each frame from the controller's measured
 * speed and chosen Speed, with the special movements taking precedence.
 */
#include "game/player/PlayerState.h"

#include "game/player/PlayerController.h"

namespace fc {

void PlayerState::Bind(ClassBuilder<PlayerState>& c) {
  using S = PlayerState;
  c.readOnly("_PlayerController", &S::PlayerController_)
      .readOnly("Idle", &S::Idle)
      .readOnly("Walking", &S::Walking)
      .readOnly("Running", &S::Running)
      .readOnly("SlopeSliding", &S::SlopeSliding)
      .readOnly("Sliding", &S::Sliding)
      .readOnly("Climbing", &S::Climbing)
      .readOnly("Crouching", &S::Crouching)
      .readOnly("InAir", &S::InAir);
}

void PlayerState::Awake() { PlayerController_ = GetComponent<PlayerController>(); }

void PlayerState::Update() {
  const PlayerController* controller = PlayerController_.get();
  if (!controller) return;
  // A special movement counts as idle.
  if (Sliding || Climbing || SlopeSliding) {
    InAir = false;
    Idle = true;
    Running = false;
    Walking = false;
    return;
  }
  // Rounding forgives a measured speed slightly below the chosen one: with WalkSpeed 3, 2.6 counts
  // as moving, while 2.5 rounds to the even 2 and does not.
  if (controller->IsGrounded && controller->WalkSpeed <= RoundHalfEven(controller->xzPlayerVelocity)) {
    Idle = false;
    InAir = false;
    if (controller->Speed == controller->WalkSpeed) {
      Walking = true;
      Running = false;
    } else if (controller->Speed == controller->RunSpeed) {
      Walking = false;
      Running = true;
    }
    // A Speed equal to neither walk nor run speed leaves both flags as they were, so crouched
    // movement is marked as walking here.
    if (Crouching) Walking = true;
    return;
  }
  Idle = controller->IsGrounded;
  InAir = !controller->IsGrounded;
  Running = false;
  Walking = false;
}

}  // namespace fc
