/*
 * Measures the offset from the target once in Start; LateUpdate then turns that stored offset by
 * the mouse, eases the camera toward target plus offset and faces it to the target. The orbit
 * lives in the offset, so easing lag does not disturb it.
 */
#include "game/player/PlayerFollow.h"

#include <cmath>

#include "engine/input/Input.h"

namespace fc {

void PlayerFollow::Bind(ClassBuilder<PlayerFollow>& c) {
  using F = PlayerFollow;
  c.field("PlayerTransform", &F::PlayerTransform)
      .readOnly("_cameraOffset", &F::cameraOffset_)
      .field("SmoothFactor", &F::SmoothFactor)
      .field("LookAtPlayer", &F::LookAtPlayer)
      .field("RotateAroundPlayer", &F::RotateAroundPlayer)
      .field("RotateMiddleMouseButton", &F::RotateMiddleMouseButton)
      .field("RotationsSpeed", &F::RotationsSpeed)
      .field("CameraPitchMin", &F::CameraPitchMin)
      .field("CameraPitchMax", &F::CameraPitchMax)
      .property("IsRotateActive", &F::IsRotateActive);
}

bool PlayerFollow::IsRotateActive() const {
  return RotateAroundPlayer && (!RotateMiddleMouseButton || Input::Of(engine()).GetMouseButton(2));
}

void PlayerFollow::Start() {
  if (GameObject* target = PlayerTransform.get()) cameraOffset_ = transform().position() - target->transform().position();
}

void PlayerFollow::LateUpdate() {
  GameObject* target = PlayerTransform.get();
  if (!target) return;
  Vec3 targetPosition = target->transform().position();
  if (IsRotateActive()) {
    const Input& input = Input::Of(engine());
    Quat turn = Quat::AngleAxis(input.GetAxis(Axis::MouseX) * RotationsSpeed, Vec3::up());
    Quat tilt = Quat::AngleAxis(input.GetAxis(Axis::MouseY) * RotationsSpeed, transform().right());
    // The tilt acts first, then the turn. A turn about the vertical leaves the height alone, so
    // dropping the tilt keeps it: from 6.4, a candidate at 6.8 is over 6.5 and the offset stays at
    // 6.4.
    Vec3 candidate = (turn * tilt) * cameraOffset_;
    // Too low or too high above the target: keep the turn, drop the tilt.
    cameraOffset_ = candidate.y < CameraPitchMin || candidate.y > CameraPitchMax ? turn * cameraOffset_ : candidate;
  }
  // The share is per frame, not scaled by time; 1 reaches the goal at once.
  transform().SetPosition(Slerp(transform().position(), targetPosition + cameraOffset_, SmoothFactor));
  if (LookAtPlayer || RotateAroundPlayer) {
    Vec3 toTarget = targetPosition - transform().position();
    // With camera and target in one spot there is no direction to look in, so the rotation stays.
    if (toTarget.sqrLength() > 1e-12f) transform().SetRotation(LookRotation(toTarget));
  }
}

}  // namespace fc
