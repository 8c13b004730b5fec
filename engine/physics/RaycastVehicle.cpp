#include "engine/physics/RaycastVehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/physics/BodyActions.h"
#include "engine/physics/Rigidbody.h"

namespace fc {

namespace {

constexpr float kKmhPerMs = 3.6f;
constexpr float kReverseSpeedShare = 0.25f;  // of maxSpeed
// With neither pedal pressed the engine holds the car back this hard (m/s²), as a car in gear
// does: off the gas at 50 km/h it rolls some 40 m, not a block.
constexpr float kEngineBrakeDeceleration = 2.5f;
// Steering narrows with speed so that a full lock asks no more of the tyres than this sideways
// acceleration (m/s², about 0.6 g): full lock at parking speeds, a wide arc at 40 km/h.
constexpr float kSteerLateralAcceleration = 6;
// How fast the wheels follow the steering input, in full locks per second: a short press turns
// them all the way, and they come back to the centre faster still once it is let go.
constexpr float kSteerRate = 6;
constexpr float kCentreRate = 9;
// Grip left to the wheels that take the handbrake while it is on, so the rear steps out a little.
constexpr float kHandbrakeGrip = 0.6f;
constexpr float kRollInfluence = 0.1f;  // tyre side forces act close to the centre of mass
constexpr float kPedalGiven = 0.05f;    // less than this on a pedal does not wake the chassis

Vec3 ToFc(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }

}  // namespace

// Bullet's raycast vehicle with our wheel rays: before each update, one look at what is around
// the car; after it, the vehicle's speed and wheel poses are read.
struct VehicleRays {
  explicit VehicleRays(Rigidbody& body) : rays(body) {}
  WheelRaycaster rays;
};

struct RaycastVehicle::Bullet final : VehicleRays, btRaycastVehicle {
  Bullet(RaycastVehicle& v, Rigidbody& body, btRigidBody* chassis)
      : VehicleRays(body), btRaycastVehicle(btVehicleTuning(), chassis, &rays), vehicle(v) {}

  void updateAction(btCollisionWorld* world, btScalar step) override {
    btRigidBody* chassis = getRigidBody();
    if (!chassis->isActive()) return;  // asleep: the wheels stay where they are
    const btTransform& t = chassis->getCenterOfMassTransform();
    btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx = -mn;
    for (int i = 0; i < getNumWheels(); i++) {
      const btWheelInfo& w = getWheelInfo(i);
      const btVector3 top = t * w.m_chassisConnectionPointCS;
      const btVector3 end = top + t.getBasis() * w.m_wheelDirectionCS * (w.getSuspensionRestLength() + w.m_wheelsRadius);
      mn.setMin(top);
      mn.setMin(end);
      mx.setMax(top);
      mx.setMax(end);
    }
    rays.Gather(mn, mx);
    btRaycastVehicle::updateAction(world, step);
    vehicle.AfterStep();
  }

  RaycastVehicle& vehicle;
};

RaycastVehicle::RaycastVehicle(Rigidbody& chassis) : chassis_(&chassis) {}

RaycastVehicle::~RaycastVehicle() { Detach(); }

namespace {
btRigidBody* BulletBodyOf(const Rigidbody* r) { return r ? BulletBody(*r) : nullptr; }
}  // namespace

// The chassis's body that left the world was freed, and its action with it: only the body it has
// now, holding the action, is attached.
bool RaycastVehicle::attached() const { return bullet_ && chassis_ && HasBodyAction(*chassis_, *bullet_); }

void RaycastVehicle::Detach() {
  // Nothing to take out if its body has left the world: the action left with it.
  if (bullet_ && chassis_) RemoveBodyAction(*chassis_, *bullet_);
  bullet_.reset();
}

bool RaycastVehicle::Attach(std::vector<Wheel> wheels) {
  Detach();
  Rigidbody* r = chassis_.get();
  btRigidBody* chassis = BulletBodyOf(r);
  if (!chassis) return false;
  wheels_ = std::move(wheels);
  poses_.assign(wheels_.size(), WheelPose{});
  outsideBrake_.assign(wheels_.size(), 0);
  bullet_ = std::make_unique<Bullet>(*this, *r, chassis);
  Bullet& v = *bullet_;
  v.setCoordinateSystem(0, 1, 2);
  const float mass = std::max(r->mass, 1e-4f);
  float front = -1e9f, back = 1e9f, drivenPull = 0;  // drivenPull: Σ 1/radius
  for (const Wheel& w : wheels_) {
    front = std::max(front, w.restCentre.z);
    back = std::min(back, w.restCentre.z);
    if (w.driven) drivenPull += 1 / std::max(w.radius, 0.01f);
  }
  wheelbase_ = wheels_.empty() ? 0 : front - back;
  // One torque on every driven wheel, which together hold the car back by kEngineBrakeDeceleration.
  engineBrakeTorque_ = drivenPull > 0 ? mass * kEngineBrakeDeceleration / drivenPull : 0;
  for (const Wheel& w : wheels_) {
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = w.suspensionStiffness;
    tuning.m_suspensionCompression = w.suspensionDamping;
    tuning.m_suspensionDamping = w.suspensionDamping;
    tuning.m_maxSuspensionTravelCm = w.suspensionRestLength * 100;
    tuning.m_frictionSlip = w.friction;
    tuning.m_maxSuspensionForce = mass * 9.81f * 20;
    const Vec3 top = w.restCentre + Vec3::up() * w.suspensionRestLength;
    btWheelInfo& info = v.addWheel(ToBt(top), btVector3(0, -1, 0), btVector3(-1, 0, 0), w.suspensionRestLength,
                                   w.radius, tuning, w.steers);
    info.m_rollInfluence = kRollInfluence;
  }
  // No tunnelling through thin walls at speed: a step that moves the chassis further than its
  // smallest half size sweeps a sphere within it first.
  btVector3 mn, mx;
  chassis->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
  const btVector3 half = (mx - mn) * 0.5f;
  const float smallest = std::max(float(half[half.minAxis()]), 0.05f);
  chassis->setCcdMotionThreshold(smallest);
  chassis->setCcdSweptSphereRadius(smallest * 0.8f);
  AddBodyAction(*r, v);
  return true;
}

float RaycastVehicle::SteerLimit() const {
  const float v = speed_ / kKmhPerMs;
  const float limit = std::atan(wheelbase_ * kSteerLateralAcceleration / std::max(v * v, 1e-3f)) * kRad2Deg;
  return std::min(drive.maxSteerAngle, limit);
}

float RaycastVehicle::forwardSpeed() const {
  if (!attached()) return 0;
  const btRigidBody& chassis = *bullet_->getRigidBody();
  return float(chassis.getLinearVelocity().dot(chassis.getCenterOfMassTransform().getBasis().getColumn(2)));
}

void RaycastVehicle::SetWheelBrake(size_t wheel, float torque) { outsideBrake_[wheel] = torque; }

void RaycastVehicle::SetDriverInput(float forward, float right, float brake, bool handbrake) {
  if (!attached()) return;
  Bullet& v = *bullet_;
  const float dt = chassis_->time().deltaTime;
  float motor = 0;
  if (forward > 0 && speed_ < drive.maxSpeed) {
    motor = forward * drive.maxMotorTorque;
  } else if (forward < 0 && speed_ < drive.maxSpeed * kReverseSpeedShare) {
    motor = forward * drive.maxMotorTorque;
  }
  const float brakeTorque = brake * drive.maxBrakeTorque;
  const float engineBrake = forward == 0 && brake == 0 ? engineBrakeTorque_ : 0;
  const float target = right * SteerLimit();
  const bool centring = std::fabs(target) < std::fabs(steerAngle_) || target * steerAngle_ < 0;
  steerAngle_ = MoveTowards(steerAngle_, target, (centring ? kCentreRate : kSteerRate) * drive.maxSteerAngle * dt);
  if (std::fabs(forward) > kPedalGiven || brake > kPedalGiven || right != 0) v.getRigidBody()->activate(true);

  for (int i = 0; i < v.getNumWheels(); i++) {
    const Wheel& w = wheels_[size_t(i)];
    btWheelInfo& info = v.getWheelInfo(i);
    const bool handbraking = handbrake && w.canHandbrake;
    float torque = std::max(outsideBrake_[size_t(i)], brakeTorque);
    if (w.driven) torque = std::max(torque, engineBrake);
    if (handbraking) torque = std::max(torque, drive.maxBrakeTorque);
    poses_[size_t(i)].brakeTorque = torque;
    const float radius = std::max(w.radius, 0.01f);
    info.m_engineForce = w.driven && !handbraking ? motor / radius : 0;
    // Bullet's brake is the most impulse it may give the wheel in one step; any torque beyond
    // what stops the car does the same.
    info.m_brake = std::min(torque / radius * dt, 1e9f);
    info.m_frictionSlip = w.friction * (handbraking ? kHandbrakeGrip : 1);
    info.m_steering = w.steers ? steerAngle_ * kDeg2Rad : 0;
  }
}

void RaycastVehicle::AfterStep() {
  Bullet& v = *bullet_;
  // Along the ground, as a speedometer reads it: the suspension's bobbing (and the step's share
  // of gravity, which Bullet adds at the start of the next step) is no speed.
  const btRigidBody& chassis = *v.getRigidBody();
  const btVector3 up = chassis.getCenterOfMassTransform().getBasis().getColumn(1);
  const btVector3 velocity = chassis.getLinearVelocity();
  const float s = float((velocity - up * velocity.dot(up)).length()) * kKmhPerMs;
  speed_ = std::isfinite(s) ? s : 0;
  for (int i = 0; i < v.getNumWheels(); i++) {
    btWheelInfo& info = v.getWheelInfo(i);
    WheelPose& pose = poses_[size_t(i)];
    pose.grounded = info.m_raycastInfo.m_isInContact;
    info.m_rotation = std::fmod(info.m_rotation, SIMD_2_PI);
    pose.hub = ToFc(info.m_chassisConnectionPointCS + info.m_wheelDirectionCS * info.m_raycastInfo.m_suspensionLength);
    pose.steerAngle = float(info.m_steering);
    pose.rotation = float(info.m_rotation);
  }
  if (afterStep) afterStep();
}

}  // namespace fc
