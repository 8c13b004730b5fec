#include "game/services/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/BodyActions.h"
#include "engine/physics/Rigidbody.h"
#include "game/services/CarWheel.h"

namespace fc {

namespace {

constexpr float kKmhPerMs = 3.6f;
// Below this speed (m/s) along the car, the brake pedal reverses and the gas pedal drives on.
constexpr float kDirectionChangeSpeed = 1.0f;
constexpr float kReverseSpeedShare = 0.25f;  // of maxSpeed
// Share of maxBrakeTorque on the driven wheels while the throttle is released.
constexpr float kEngineBraking = 0.08f;
// Steering narrows with speed: at this speed (km/h) the wheels turn half as far.
constexpr float kHalfSteerSpeed = 70;
// How fast the wheels follow the steering input, in full locks per second.
constexpr float kSteerRate = 3;
// Grip left to the wheels that take the handbrake while it is on, so the rear steps out a little.
constexpr float kHandbrakeGrip = 0.6f;
constexpr float kRollInfluence = 0.1f;  // tyre side forces act close to the centre of mass
constexpr float kThrottleGiven = 0.05f;

Vec3 ToFc(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }

}  // namespace

// Bullet's raycast vehicle with our wheel rays: before each update, one look at what is around
// the car; after it, the car's wheels and speed follow.
struct VehicleRays {
  explicit VehicleRays(Rigidbody& body) : rays(body) {}
  WheelRaycaster rays;
};

struct CarController::Vehicle final : VehicleRays, btRaycastVehicle {
  Vehicle(CarController& c, Rigidbody& body, btRigidBody* chassis)
      : VehicleRays(body), btRaycastVehicle(btVehicleTuning(), chassis, &rays), car(c) {}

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
    car.AfterStep();
  }

  CarController& car;
  std::vector<size_t> wheelOf;  // vehicle wheel i is wheels[wheelOf[i]]
};

void CarController::Bind(ClassBuilder<CarController>& c) {
  c.field("wheels", &CarController::wheels)
      .field("maxMotorTorque", &CarController::maxMotorTorque)
      .field("maxBrakeTorque", &CarController::maxBrakeTorque)
      .field("maxSteerAngle", &CarController::maxSteerAngle)
      .field("maxSpeed", &CarController::maxSpeed)
      .field("canControl", &CarController::canControl)
      .property("speed", &CarController::speed)
      .property("throttle", &CarController::throttle)
      .property("steer", &CarController::steer)
      .property("handbrake", &CarController::handbrake)
      .check("wheels", &CarController::CheckWheels);
}

CarController::CarController() = default;
CarController::~CarController() { DropVehicle(); }

std::string CarController::CheckWheels() const {
  for (size_t i = 0; i < wheels.size(); i++) {
    const CarWheel* w = wheels[i].get();
    if (!w) return "item " + std::to_string(i) + ": no wheel";
    const Transform* inside = w->transform().parent();
    while (inside && inside != &transform()) inside = inside->parent();
    if (!inside)
      return "item " + std::to_string(i) + ": the wheel \"" + ObjectPath(&w->gameObject()) +
             "\" is not inside the car \"" + ObjectPath(&gameObject()) + "\"";
  }
  return "";
}

void CarController::Awake() {
  body_ = GetComponent<Rigidbody>();
  input_ = &Input::Of(engine());
}

void CarController::OnEnable() {}
void CarController::OnDisable() { DropVehicle(); }
void CarController::OnDestroy() { DropVehicle(); }

void CarController::DropVehicle() {
  if (!vehicle_) return;
  if (Rigidbody* r = body_.get()) RemoveBodyAction(*r, *vehicle_);
  vehicle_.reset();
}

bool CarController::EnsureVehicle() {
  Rigidbody* r = body_.get();
  btRigidBody* chassis = r ? BulletBody(*r) : nullptr;
  if (vehicle_ && vehicle_->getRigidBody() == chassis) return true;
  DropVehicle();  // its body has left the world
  if (!chassis) return false;
  vehicle_ = std::make_unique<Vehicle>(*this, *r, chassis);
  Vehicle& v = *vehicle_;
  v.setCoordinateSystem(0, 1, 2);
  const Transform& car = transform();
  const Quat toCar = car.rotation().inverse();
  const float mass = std::max(r->mass, 1e-4f);
  for (size_t i = 0; i < wheels.size(); i++) {
    CarWheel* w = wheels[i].get();
    if (!w) continue;
    if (!w->placed_) {  // its place at rest, taken once: afterwards the object follows the wheel
      const Transform& wt = w->transform();
      w->restPosition_ = toCar * (wt.position() - car.position());
      w->restRotation_ = toCar * wt.rotation();
      const Transform* parent = wt.parent();
      w->parentPositionInCar_ = parent ? toCar * (parent->position() - car.position()) : Vec3{};
      w->parentInCar_ = parent ? toCar * parent->rotation() : Quat{};
      w->placed_ = true;
    }
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = w->suspensionStiffness;
    tuning.m_suspensionCompression = w->suspensionDamping;
    tuning.m_suspensionDamping = w->suspensionDamping;
    tuning.m_maxSuspensionTravelCm = w->suspensionRestLength * 100;
    tuning.m_frictionSlip = w->friction;
    tuning.m_maxSuspensionForce = mass * 9.81f * 20;
    const Vec3 top = w->restPosition_ + Vec3::up() * w->suspensionRestLength;
    btWheelInfo& info = v.addWheel(ToBt(top), btVector3(0, -1, 0), btVector3(-1, 0, 0), w->suspensionRestLength,
                                   w->radius, tuning, w->steers);
    info.m_rollInfluence = kRollInfluence;
    v.wheelOf.push_back(i);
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

void CarController::FixedUpdate() {
  if (!EnsureVehicle()) return;
  Vehicle& v = *vehicle_;
  btRigidBody& chassis = *v.getRigidBody();
  if (canControl) {
    throttle_ = std::clamp(input_->GetAxis("Vertical"), -1.0f, 1.0f);
    steer_ = std::clamp(input_->GetAxis("Horizontal"), -1.0f, 1.0f);
    handbrake_ = input_->GetKey("Space");
  } else {
    throttle_ = steer_ = 0;
    handbrake_ = false;
  }
  const float dt = time().deltaTime;
  const float along = float(chassis.getLinearVelocity().dot(chassis.getCenterOfMassTransform().getBasis().getColumn(2)));
  float motor = 0, brake = 0;
  if (throttle_ > 0) {
    if (along < -kDirectionChangeSpeed) {
      brake = throttle_ * maxBrakeTorque;
    } else if (speed_ < maxSpeed) {
      motor = throttle_ * maxMotorTorque;
    }
  } else if (throttle_ < 0) {
    if (along > kDirectionChangeSpeed) {
      brake = -throttle_ * maxBrakeTorque;
    } else if (speed_ < maxSpeed * kReverseSpeedShare) {
      motor = throttle_ * maxMotorTorque;
    }
  }
  const float engineBrake = throttle_ == 0 ? kEngineBraking * maxBrakeTorque : 0;
  const bool throttleGiven = std::fabs(throttle_) > kThrottleGiven;
  const float target = steer_ * maxSteerAngle / (1 + speed_ / kHalfSteerSpeed);
  steerAngle_ = MoveTowards(steerAngle_, target, kSteerRate * maxSteerAngle * dt);
  if (throttleGiven || steer_ != 0) chassis.activate(true);

  for (int i = 0; i < v.getNumWheels(); i++) {
    CarWheel* w = wheels[v.wheelOf[size_t(i)]].get();
    btWheelInfo& info = v.getWheelInfo(i);
    if (!w) {
      info.m_engineForce = 0;
      continue;
    }
    if (throttleGiven) w->heldBrake_ = 0;
    const bool handbraking = handbrake_ && w->canHandbrake;
    float torque = std::max(w->heldBrake_, brake);
    if (w->driven) torque = std::max(torque, engineBrake);
    if (handbraking) torque = std::max(torque, maxBrakeTorque);
    w->brakeTorque_ = torque;
    const float radius = std::max(w->radius, 0.01f);
    info.m_engineForce = w->driven && !handbraking ? motor / radius : 0;
    // Bullet's brake is the most impulse it may give the wheel in one step; any torque beyond
    // what stops the car does the same.
    info.m_brake = std::min(torque / radius * dt, 1e9f);
    info.m_frictionSlip = w->friction * (handbraking ? kHandbrakeGrip : 1);
    info.m_steering = w->steers ? steerAngle_ * kDeg2Rad : 0;
  }
}

void CarController::AfterStep() {
  Vehicle& v = *vehicle_;
  // Along the ground, as a speedometer reads it: the suspension's bobbing (and the step's share
  // of gravity, which Bullet adds at the start of the next step) is no speed.
  const btRigidBody& chassis = *v.getRigidBody();
  const btVector3 up = chassis.getCenterOfMassTransform().getBasis().getColumn(1);
  const btVector3 velocity = chassis.getLinearVelocity();
  const float s = float((velocity - up * velocity.dot(up)).length()) * kKmhPerMs;
  speed_ = std::isfinite(s) ? s : 0;
  for (int i = 0; i < v.getNumWheels(); i++) {
    CarWheel* w = wheels[v.wheelOf[size_t(i)]].get();
    if (!w) continue;
    btWheelInfo& info = v.getWheelInfo(i);
    w->grounded_ = info.m_raycastInfo.m_isInContact;
    info.m_rotation = std::fmod(info.m_rotation, SIMD_2_PI);
    const Vec3 hub = ToFc(info.m_chassisConnectionPointCS + info.m_wheelDirectionCS * info.m_raycastInfo.m_suspensionLength);
    const Quat turn = Quat::AngleAxis(float(info.m_steering) * kRad2Deg, Vec3::up()) *
                      Quat::AngleAxis(float(info.m_rotation) * kRad2Deg, Vec3::right()) * w->restRotation_;
    Transform& wt = w->transform();
    const Quat toParent = w->parentInCar_.inverse();
    wt.SetLocalPositionAndRotation(toParent * (hub - w->parentPositionInCar_), (toParent * turn).normalized());
  }
}

}  // namespace fc
