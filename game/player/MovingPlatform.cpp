/*
 * Moves the platform from waypoint to waypoint and passes the same step to the character it
 * carries, so both shift together. The trigger callbacks decide who is carried, and Update does
 * the moving.
 */
#include "game/player/MovingPlatform.h"

#include "engine/scene/MeshRenderer.h"
#include "game/player/PlayerControllerLowPolly.h"

namespace fc {

void MovingPlatform::Bind(ClassBuilder<MovingPlatform>& c) {
  c.field("Speed", &MovingPlatform::Speed)
      .readOnly("mCurrentIndex", &MovingPlatform::mCurrentIndex_)
      .field("Positions", &MovingPlatform::Positions)
      .readOnly("mPlayer", &MovingPlatform::mPlayer_);
}

Vec3 MovingPlatform::CurrentTarget() const {
  // Without a usable waypoint the target is the platform's own position. Update then sees a
  // distance of 0 and goes on to the next index, so a missing entry costs one frame without
  // movement.
  if (Positions.empty()) return transform().position();
  const GameObject* waypoint = Positions[mCurrentIndex_].get();
  return waypoint ? waypoint->transform().position() : transform().position();
}

void MovingPlatform::Start() {
  mCurrentIndex_ = 0;
  transform().SetPosition(CurrentTarget());
}

void MovingPlatform::Update() {
  const Vec3 toTarget = CurrentTarget() - transform().position();
  Vec3 step = toTarget.normalized() * (Speed * time().deltaTime);
  // At speed 1.5 and a frame of 0.02 s a step is 0.03; once less than 0.05 remains, the whole rest
  // is taken instead, which prevents overshooting.
  if (toTarget.length() < kArrived || step.length() > toTarget.length()) {
    mCurrentIndex_++;
    if (mCurrentIndex_ >= static_cast<int>(Positions.size())) mCurrentIndex_ = 0;
    step = toTarget;
  }
  if (PlayerControllerLowPolly* carried = mPlayer_.get()) carried->SetExternalMovement(step);
  transform().Translate(step);
}

void MovingPlatform::OnTriggerEnter(Collider& other) {
  auto* character = other.gameObject().GetComponent<PlayerControllerLowPolly>();
  if (!character) return;
  const auto* mesh = GetComponent<MeshRenderer>();
  const float top = transform().position().y + (mesh ? mesh->boundsHeight() * 0.5f : 0) - kTopMargin;
  // Only a character above the top edge is picked up, not one touching the side. For a centre at 2
  // and a height of 1 the threshold is 2.4.
  if (other.transform().position().y > top) mPlayer_ = character;
}

void MovingPlatform::OnTriggerExit(Collider& other) {
  if (!other.gameObject().GetComponent<PlayerControllerLowPolly>()) return;
  if (PlayerControllerLowPolly* carried = mPlayer_.get()) carried->SetExternalMovement({});
  mPlayer_.reset();
}

}  // namespace fc
