// The test every parking zone makes (the commute zone, the taxi's pickup spot, the hotel): the
// zone counts the colliders tagged "Wheel" inside its trigger volume, whichever car they belong
// to, and a car is parked when more than 3 are inside and it moves at 0.2 or slower.
#pragma once
#include "engine/physics/Colliders.h"

namespace fc {

struct ParkingTest {
  static constexpr int kWheelsNeeded = 3;  // more than this many
  static constexpr float kMaxSpeed = 0.2f;

  static bool IsWheel(const Collider& other) { return other.gameObject().CompareTag("Wheel"); }
  static bool Parked(int wheelsInside, float carSpeed) { return wheelsInside > kWheelsNeeded && carSpeed <= kMaxSpeed; }
};

}  // namespace fc
