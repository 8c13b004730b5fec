// A raycast vehicle on a rigid body (Bullet's): the chassis is the Rigidbody with its colliders,
// and each wheel is a ray down from its suspension's top, a spring and damper, and a tyre. The
// driver's input for the coming physics step is given once per fixed step (SetDriverInput:
// forward, right, brake, handbrake, as a driver's pedals and wheel); the vehicle turns it into
// engine force, brakes and steering. Steering narrows with speed (a full lock asks the same
// sideways grip at any speed), follows the wheel quickly and comes back to the centre by itself;
// the engine gives nothing past `maxSpeed`; with neither pedal pressed the engine brakes the
// driven wheels as a car in gear does.
//
// The vehicle joins the world on the chassis's Bullet body and leaves it with the body: while the
// Rigidbody is out of the world (disabled, not yet enabled) it is not attached and the input is
// dropped; when the body joins again the vehicle is attached anew, with its wheels. What it keeps
// (its speed, its steering) outlives that. After each step of the vehicle, `afterStep` is called
// (inside the physics step), where the wheels' poses are read.
//
// Depends on engine/core, engine/physics.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace fc {

class Rigidbody;

class RaycastVehicle {
 public:
  struct Wheel {
    Vec3 restCentre;  // the wheel's centre at rest, in the chassis's frame
    float radius = 0.35f;
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 40;  // spring force per unit of compression, per kg of the chassis
    float suspensionDamping = 4;     // damper force per unit of suspension speed, per kg of the chassis
    float friction = 2.5f;           // the most force the tyre takes, in multiples of its load
    bool steers = false, driven = false, canHandbrake = false;
  };
  // A wheel after the last step.
  struct WheelPose {
    Vec3 hub;               // its centre, in the chassis's frame
    float steerAngle = 0;   // radians, about the chassis's up
    float rotation = 0;     // radians rolled, about the chassis's right, in [0, 2π)
    float brakeTorque = 0;  // N·m on it in the coming step
    bool grounded = false;
  };
  struct Drive {
    float maxMotorTorque = 1200;  // N·m at each driven wheel
    float maxBrakeTorque = 2400;  // N·m at each wheel
    float maxSteerAngle = 32;     // degrees, at a standstill
    float maxSpeed = 140;         // km/h
  };

  explicit RaycastVehicle(Rigidbody& chassis);
  ~RaycastVehicle();
  RaycastVehicle(const RaycastVehicle&) = delete;
  RaycastVehicle& operator=(const RaycastVehicle&) = delete;

  Drive drive;
  std::function<void()> afterStep;

  // On the chassis's current Bullet body.
  bool attached() const;
  // Builds the vehicle with these wheels on the chassis's current Bullet body; false while the
  // chassis is not in the world.
  bool Attach(std::vector<Wheel> wheels);
  void Detach();
  // forward: -1 (full reverse) to 1 (full throttle); right: -1 to 1; brake: 0 to 1. Call after
  // Attach, once per fixed step; it wakes the chassis when a pedal or the wheel moves.
  void SetDriverInput(float forward, float right, float brake, bool handbrake);
  // A brake torque (N·m) on the wheel from outside, under the driver's, until changed.
  void SetWheelBrake(size_t wheel, float torque);

  // km/h along the ground, never negative, as of the last step.
  float speed() const { return speed_; }
  // m/s along the chassis's forward axis now; negative while rolling back. 0 while detached.
  float forwardSpeed() const;
  size_t wheelCount() const { return wheels_.size(); }
  const WheelPose& pose(size_t wheel) const { return poses_[wheel]; }

  struct Bullet;

 private:
  void AfterStep();
  // The most the wheels may turn now (degrees).
  float SteerLimit() const;

  Ref<Rigidbody> chassis_;
  std::vector<Wheel> wheels_;
  std::vector<WheelPose> poses_;
  std::vector<float> outsideBrake_;
  float speed_ = 0;
  float steerAngle_ = 0;  // degrees, eased towards what the driver asks
  float wheelbase_ = 0;   // metres from the rearmost wheel to the foremost
  float engineBrakeTorque_ = 0;  // N·m on each driven wheel with neither pedal pressed
  std::unique_ptr<Bullet> bullet_;
};

}  // namespace fc
