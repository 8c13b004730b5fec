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
    Quat turn = Quat::AngleAxis(input.GetAxis("Mouse X") * RotationsSpeed, Vec3::up());
    Quat tilt = Quat::AngleAxis(input.GetAxis("Mouse Y") * RotationsSpeed, transform().right());
    Vec3 candidate = (turn * tilt) * cameraOffset_;
    // Too low or too high above the target: keep the turn, drop the tilt.
    cameraOffset_ = candidate.y < CameraPitchMin || candidate.y > CameraPitchMax ? turn * cameraOffset_ : candidate;
  }
  transform().SetPosition(Slerp(transform().position(), targetPosition + cameraOffset_, SmoothFactor));
  if (LookAtPlayer || RotateAroundPlayer) {
    Vec3 toTarget = targetPosition - transform().position();
    if (toTarget.sqrLength() > 1e-12f) transform().SetRotation(LookRotation(toTarget));
  }
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) {
  t = Clamp01(t);
  float la = a.length(), lb = b.length();
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  Vec3 da = a / la, db = b / lb;
  float angle = Angle(da, db);
  float length = la + (lb - la) * t;
  if (angle < 1e-4f) return Lerp(da, db, t).normalized() * length;
  Vec3 axis = Cross(da, db);
  if (axis.sqrLength() < 1e-12f) {  // opposite directions: turn about any axis across them
    axis = Cross(da, Vec3::up());
    if (axis.sqrLength() < 1e-12f) axis = Cross(da, Vec3::right());
  }
  return (Quat::AngleAxis(angle * t, axis) * da).normalized() * length;
}

Quat LookRotation(Vec3 direction) {
  Vec3 d = direction.normalized();
  float yaw = std::atan2(d.x, d.z) * kRad2Deg;
  float pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRad2Deg;  // positive looks down
  return Quat::Euler(pitch, yaw, 0);
}

}  // namespace fc
