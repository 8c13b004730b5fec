#include "game/services/CarWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Colliders.h"

namespace fc {

void CarWheel::Bind(ClassBuilder<CarWheel>& c) {
  c.field("radius", &CarWheel::radius)
      .field("suspensionRestLength", &CarWheel::suspensionRestLength)
      .field("suspensionStiffness", &CarWheel::suspensionStiffness)
      .field("suspensionDamping", &CarWheel::suspensionDamping)
      .field("friction", &CarWheel::friction)
      .field("steers", &CarWheel::steers)
      .field("driven", &CarWheel::driven)
      .field("canHandbrake", &CarWheel::canHandbrake)
      .property("brakeTorque", &CarWheel::brakeTorque)
      .property("grounded", &CarWheel::grounded)
      .op("ApplyBrakeTorque", &CarWheel::ApplyBrakeTorque);
}

void CarWheel::Awake() {
  for (Collider* c : gameObject().GetComponents<Collider>()) c->setCollides(false);
}

void CarWheel::ApplyBrakeTorque(float torque) {
  // Any torque past what stops the car holds it the same; a value that is not a number holds nothing.
  heldBrake_ = std::isnan(torque) ? 0 : std::clamp(torque, 0.0f, 1e30f);
  brakeTorque_ = std::max(brakeTorque_, heldBrake_);
}

}  // namespace fc
