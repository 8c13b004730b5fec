// One wheel of a car (see CarController): its size, suspension and grip, and whether it steers,
// is driven and takes the handbrake. The object sits where the wheel's centre is at rest, inside
// its car, and carries a collider tagged "Wheel" that only trigger volumes see: the suspension
// carries the car, while zones count the wheels. The object follows the wheel as it moves with
// the suspension, steers and rolls, so whatever is drawn on it or its children turns too.
//
// Depends on engine/core, engine/physics.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class CarWheel : public Component {
  FC_COMPONENT(CarWheel, Component)
 public:
  float radius = 0.35f;
  float suspensionRestLength = 0.3f;
  float suspensionStiffness = 40;  // spring force per unit of compression, per kg of the car
  float suspensionDamping = 4;     // damper force per unit of suspension speed, per kg of the car
  float friction = 2.5f;           // grip: the most force the tyre takes, in multiples of its load
  bool steers = false;
  bool driven = false;
  bool canHandbrake = false;

  // The brake torque on the wheel now (N·m): the driver's, or one applied from outside.
  float brakeTorque() const { return brakeTorque_; }
  // Touches the ground.
  bool grounded() const { return grounded_; }
  // Holds the wheel with this torque until the driver next gives throttle.
  void ApplyBrakeTorque(float torque);

  void Awake() override;

  // Kept by the car.
  float heldBrake_ = 0;  // from outside
  float brakeTorque_ = 0;
  bool grounded_ = false;
  bool placed_ = false;  // where it rests in the car is known
  Vec3 restPosition_;    // its centre at rest, in the car's frame
  Quat restRotation_;
  Quat parentInCar_;     // its parent's pose in the car's frame
  Vec3 parentPositionInCar_;
};

}  // namespace fc
