// A camera that follows a car from behind: each frame, after the car has moved, it eases towards
// a point `distance` behind the car and `height` above it, and looks at the car. It never goes
// inside a wall: a sphere cast from above the car to where it is going stops it in front of the
// first solid collider (a trigger volume does not count), so it closes in on the car instead.
//
// Depends on engine/core, engine/physics.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class VehicleCamera : public Component {
  FC_COMPONENT(VehicleCamera, Component)
 public:
  Ref<GameObject> target;
  float distance = 6.5f;
  float height = 2.6f;
  float smoothing = 6;  // how fast it closes the gap, per second

  // Straight to its place behind the target, without easing (when it starts following).
  void Snap();
  void LateUpdate() override;

 private:
  Vec3 Goal(const Transform& car) const;
  // From above the car towards `place`, as far as the camera gets without entering a wall.
  Vec3 Clear(const Transform& car, Vec3 place) const;
};

}  // namespace fc
