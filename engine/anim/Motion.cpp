/*
 * Sets an object's local pose each frame from the pose stored in Start and the time elapsed since,
 * so Start has to run before the first Update.
 */
#include "engine/anim/Motion.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace fc {

void Motion::Bind(ClassBuilder<Motion>& c) {
  c.field("velocity", &Motion::velocity)
      .field("angularVelocity", &Motion::angularVelocity)
      .field("period", &Motion::period)
      .property("elapsed", &Motion::elapsed);
}

void Motion::Start() {
  startPosition_ = transform().localPosition();
  startRotation_ = transform().localRotation();
}

void Motion::Update() {
  elapsed_ += time().deltaTime;
  // The remainder carries over: with a period of 4, 4.1 becomes 0.1 and not 0.
  if (period > 0) elapsed_ = std::fmod(elapsed_, static_cast<double>(period));
  Place();
}

// From the start each time, so that no error builds up over a long run.
void Motion::Place() {
  const auto turned = [&](float degreesPerSecond) {
    // Cut to within a turn while still a double, so a large angle keeps its fraction in the float.
    return static_cast<float>(std::fmod(degreesPerSecond * elapsed_, 360.0));
  };
  const Vec3 angles{turned(angularVelocity.x), turned(angularVelocity.y), turned(angularVelocity.z)};
  const float t = static_cast<float>(elapsed_);
  transform().SetLocalPositionAndRotation(startPosition_ + velocity * t, (startRotation_ * Quat::Euler(angles)).normalized());
}

}  // namespace fc
