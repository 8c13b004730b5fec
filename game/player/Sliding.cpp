/*
 * Runs a slide in three parts: CheckForSlide starts it when the player is fast enough on the
 * ground, Update counts it down and takes steering from the controller, and FixedUpdate adds the
 * fading push to the controller's Velocity. Slide_ links them. A slide needs the player crouched,
 * and it ends by time, by standing up or by a front collision.
 */
#include "game/player/Sliding.h"

#include "game/player/InputManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerState.h"

namespace fc {

void Sliding::Bind(ClassBuilder<Sliding>& c) {
  using S = Sliding;
  c.readOnly("CanSlide", &S::CanSlide)
      .readOnly("_Slide", &S::Slide_)
      .readOnly("_PlayerController", &S::PlayerController_)
      .readOnly("_PlayerState", &S::PlayerState_)
      .readOnly("_InputManager", &S::InputManager_)
      .field("SlidingVelocity", &S::SlidingVelocity)
      .field("SlideDuration", &S::SlideDuration)
      .readOnly("_SlideTimer", &S::SlideTimer_)
      .readOnly("_SlideDirection", &S::SlideDirection_)
      .readOnly("_Reset", &S::Reset_)
      .field("EndOfSlideCancelsCrouch", &S::EndOfSlideCancelsCrouch);
  c.op("CheckForSlide", &S::CheckForSlide).op("CancelSlide", &S::CancelSlide);
}

void Sliding::Awake() {
  PlayerState_ = GetComponent<PlayerState>();
  InputManager_ = GetComponent<InputManager>();
  PlayerController_ = GetComponent<PlayerController>();
}

void Sliding::Start() {
  CanSlide = true;
  SlideTimer_ = SlideDuration;
}

void Sliding::CheckForSlide() {
  if (!CanSlide || Slide_) return;
  const PlayerController* controller = PlayerController_.get();
  // Needs more than three quarters of run speed: with RunSpeed 8, above 6.
  Slide_ = controller && controller->xzPlayerVelocity > 0.75f * controller->RunSpeed && controller->IsGrounded;
}

void Sliding::Update() {
  PlayerController* controller = PlayerController_.get();
  PlayerState* state = PlayerState_.get();
  const InputManager* input = InputManager_.get();
  if (!controller || !state || !input) return;
  float dt = time().deltaTime;

  // 1. The direction follows the joystick until a slide starts, and is frozen for the slide.
  if (!(input->JoyX() == 0 && input->JoyY() == 0) && !Slide_)
    SlideDirection_ = (transform().right() * input->JoyX() + transform().forward() * input->JoyY()).normalized();

  // 2. The timer counts crouched time only.
  if (!Slide_) {
    state->Sliding = false;
  } else {
    if (controller->IsCrouching) {
      SlideTimer_ -= dt;
      state->Sliding = true;
    }
    // A slide found uncrouched ends in this same Update, so the crouch must be in place by then.
    // The timer is refilled for the next slide.
    if (!(SlideTimer_ > 0 && controller->IsCrouching)) {
      state->Sliding = false;
      Slide_ = false;
      SlideTimer_ = SlideDuration;
      if (EndOfSlideCancelsCrouch) controller->Crouch();
    }
  }

  // 3. Steering goes to the slide, and comes back once, in the first frame after it.
  if (Slide_) {
    // Reset_ makes the hand-back happen once; writing true every frame would override another
    // component that holds CanDefaultMove.
    Reset_ = false;
    controller->CanDefaultMove = false;
  } else if (!Reset_) {
    Reset_ = true;
    controller->CanDefaultMove = true;
  }

  // 4. Something in the way ends the slide.
  if (controller->FrontCollision && Slide_) CancelSlide();
}

void Sliding::FixedUpdate() {
  PlayerController* controller = PlayerController_.get();
  // The duration test also guards the division below. With a quarter of the time left, a quarter
  // of SlidingVelocity is added in this step.
  if (!controller || !Slide_ || !controller->IsCrouching || !controller->IsGrounded || SlideDuration <= 0) return;
  // Fades linearly from SlidingVelocity to 0 over the slide.
  controller->Velocity += SlideDirection_ * SlidingVelocity * (SlideTimer_ / SlideDuration);
}

// Crouch is a toggle, so for a crouched slider it asks to stand up. Steering and the state flag
// are restored by the next Update, which finds Slide_ false.
void Sliding::CancelSlide() {
  Slide_ = false;
  SlideTimer_ = SlideDuration;
  if (PlayerController* controller = PlayerController_.get()) controller->Crouch();
}

}  // namespace fc
