// A car on the engine's raycast vehicle: the chassis is the object's Rigidbody (its centre of mass
// is the object's origin, so a car built with its origin low does not roll over) with its
// collider, and each of `wheels` is a CarWheel inside the car. While `canControl` is on, the axes
// "Vertical" (throttle; against the way the car rolls it brakes, then reverses) and "Horizontal"
// (steering) and the Space key (handbrake) are the driver's input. A brake torque applied to a
// wheel from outside holds until the driver next gives throttle.
//
// Each fixed step, FixedUpdate hands the driver's input to the vehicle; in the physics step that
// follows, the vehicle moves the chassis and the wheels' objects follow their wheels.
//
// Depends on engine/core, engine/input, engine/physics.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace fc {

class CarWheel;
class Input;
class RaycastVehicle;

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

  float speed() const;  // km/h, never negative
  float throttle() const { return throttle_; }
  float steer() const { return steer_; }
  bool handbrake() const { return handbrake_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;


 private:
  std::string CheckWheels() const;
  // The vehicle on the chassis as it is in the world now; false while it is not there.
  bool EnsureVehicle();
  void DropVehicle();
  // After the vehicle's step: the wheels' objects and their contact.
  void AfterStep();

  float throttle_ = 0, steer_ = 0;
  bool handbrake_ = false;
  Input* input_ = nullptr;
  std::unique_ptr<RaycastVehicle> vehicle_;
  std::vector<size_t> wheelOf_;  // vehicle wheel i is wheels[wheelOf_[i]]
};

}  // namespace fc
