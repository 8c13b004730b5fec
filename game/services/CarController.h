// A car on Bullet's raycast vehicle: the chassis is the object's Rigidbody (its centre of mass is
// the object's origin, so a car built with its origin low does not roll over) with its collider,
// and each of `wheels` is a CarWheel inside the car. While `canControl` is on, the axes
// "Vertical" (throttle; negative brakes, then reverses) and "Horizontal" (steering) and the
// Space key (handbrake) drive it. Steering narrows with speed, the engine gives nothing past
// `maxSpeed`, and with the throttle released the engine brakes the driven wheels. A brake torque
// applied to a wheel from outside holds until the driver next gives throttle.
//
// Each physics step: FixedUpdate turns the driver's input into engine force, brakes and steering;
// Bullet then moves the chassis and runs the vehicle (its wheel rays, suspension and tyre
// forces); the wheels' objects follow their wheels; speed is read from the chassis.
//
// Depends on engine/core, engine/input, engine/physics.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace fc {

class CarWheel;
class Input;
class Rigidbody;

class CarController : public Component {
  FC_COMPONENT(CarController, Component)
 public:
  CarController();
  ~CarController() override;

  std::vector<Ref<CarWheel>> wheels;
  float maxMotorTorque = 1200;  // N·m at each driven wheel
  float maxBrakeTorque = 2400;  // N·m at each wheel
  float maxSteerAngle = 32;     // degrees, at a standstill
  float maxSpeed = 140;         // km/h
  bool canControl = false;

  float speed() const { return speed_; }  // km/h, never negative
  float throttle() const { return throttle_; }
  float steer() const { return steer_; }
  bool handbrake() const { return handbrake_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;

  struct Vehicle;

 private:
  friend struct Vehicle;
  std::string CheckWheels() const;
  // The vehicle on the chassis's current Bullet body; false while there is none.
  bool EnsureVehicle();
  void DropVehicle();
  // After Bullet's step: the wheels' objects, their contact, and the speed.
  void AfterStep();

  float speed_ = 0, throttle_ = 0, steer_ = 0;
  bool handbrake_ = false;
  float steerAngle_ = 0;  // degrees, eased towards what the driver asks
  Ref<Rigidbody> body_;
  Input* input_ = nullptr;
  std::unique_ptr<Vehicle> vehicle_;
};

}  // namespace fc
