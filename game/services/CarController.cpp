/*
 * Feeds driver input to a raycast vehicle built on the object's Rigidbody and copies the resulting
 * wheel poses back to the wheel objects. Awake creates the vehicle, and FixedUpdate attaches it
 * when needed, then passes on throttle, steering and brakes. The vehicle calls AfterStep once it
 * has moved. wheelOf_ links the vehicle's wheel numbers to entries of the wheels list, and both
 * directions of the exchange rely on it.
 */
#include "game/services/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "game/services/CarWheel.h"

namespace fc {

namespace {

// Below this speed (m/s) along the car, the brake pedal reverses and the gas pedal drives on.
constexpr float kDirectionChangeSpeed = 1.0f;
// A held wheel brake is released by throttle beyond this size in either direction.
constexpr float kThrottleGiven = 0.05f;

}  // namespace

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

// Defined here rather than in the header because the unique_ptr member needs the complete
// RaycastVehicle type.
CarController::CarController() = default;
CarController::~CarController() { DropVehicle(); }

// Returns an empty string when the list is valid, otherwise the first problem. A wheel may sit at
// any depth below the car, so its parents are followed up to the car or the root.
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

float CarController::speed() const { return vehicle_ ? vehicle_->speed() : 0; }

void CarController::Awake() {
  input_ = &Input::Of(engine());
  // Without a Rigidbody there is no vehicle: FixedUpdate then returns early and speed reads 0.
  if (Rigidbody* body = GetComponent<Rigidbody>()) {
    vehicle_ = std::make_unique<RaycastVehicle>(*body);
    vehicle_->afterStep = [this] { AfterStep(); };
  }
}

void CarController::OnEnable() {}
void CarController::OnDisable() { DropVehicle(); }
void CarController::OnDestroy() { DropVehicle(); }

void CarController::DropVehicle() {
  // Detaches but keeps the vehicle object, so the first FixedUpdate after enabling again can
  // attach it anew.
  if (vehicle_) vehicle_->Detach();
}

bool CarController::EnsureVehicle() {
  if (!vehicle_) return false;
  bool lostWheel = false;
  // A wheel that has gone, or an index beyond a shortened list, forces a rebuild. A wheel added to
  // the list does not; it joins at the next rebuild.
  for (size_t i : wheelOf_) lostWheel |= i >= wheels.size() || !wheels[i];
  if (vehicle_->attached() && !lostWheel) return true;
  const Transform& car = transform();
  const Quat toCar = car.rotation().inverse();
  std::vector<RaycastVehicle::Wheel> built;
  wheelOf_.clear();
  for (size_t i = 0; i < wheels.size(); i++) {
    CarWheel* w = wheels[i].get();
    if (!w) continue;
    if (!w->placed_) {  // its place at rest, taken once: afterwards the object follows the wheel
      const Transform& wt = w->transform();
      // Converted to the car's own axes: with an unrotated car at (10, 0, 5), a wheel at (11, 0.3,
      // 6) rests at (1, 0.3, 1).
      w->restPosition_ = toCar * (wt.position() - car.position());
      w->restRotation_ = toCar * wt.rotation();
      const Transform* parent = wt.parent();
      w->parentPositionInCar_ = parent ? toCar * (parent->position() - car.position()) : Vec3{};
      w->parentInCar_ = parent ? toCar * parent->rotation() : Quat{};
      w->placed_ = true;
    }
    built.push_back({w->restPosition_, w->radius, w->suspensionRestLength, w->suspensionStiffness,
                     w->suspensionDamping, w->friction, w->steers, w->driven, w->canHandbrake});
    // Empty entries are skipped, so the numbering can differ: a list of wheel, empty, wheel gives
    // 0 and 2 here.
    wheelOf_.push_back(i);
  }
  return vehicle_->Attach(std::move(built));
}

void CarController::FixedUpdate() {
  if (!EnsureVehicle()) return;
  RaycastVehicle& v = *vehicle_;
  if (canControl) {
    throttle_ = std::clamp(input_->GetAxis(Axis::Vertical), -1.0f, 1.0f);
    steer_ = std::clamp(input_->GetAxis(Axis::Horizontal), -1.0f, 1.0f);
    handbrake_ = input_->GetKey(Key::Space);
  } else {
    // With control off the throttle is 0, so brakes held on the wheels stay on.
    throttle_ = steer_ = 0;
    handbrake_ = false;
  }
  // The throttle against the way the car rolls is the brake pedal until it is almost still.
  const float along = v.forwardSpeed();
  float forward = throttle_, brake = 0;
  // At 5 m/s forward, throttle -0.6 becomes brake 0.6 with no drive; once the car is down to 0.8
  // m/s the same throttle passes through as drive and reverses it.
  if ((throttle_ > 0 && along < -kDirectionChangeSpeed) || (throttle_ < 0 && along > kDirectionChangeSpeed)) {
    forward = 0;
    brake = std::fabs(throttle_);
  }
  const bool throttleGiven = std::fabs(throttle_) > kThrottleGiven;
  for (size_t i = 0; i < wheelOf_.size(); i++) {
    CarWheel& w = *wheels[wheelOf_[i]];
    if (throttleGiven) w.heldBrake_ = 0;
    v.SetWheelBrake(i, w.heldBrake_);
  }
  v.drive = {maxMotorTorque, maxBrakeTorque, maxSteerAngle, maxSpeed};
  v.SetDriverInput(forward, steer_, brake, handbrake_);
  // Read back after the input is set, so the wheel reports the torque the vehicle holds for it.
  for (size_t i = 0; i < wheelOf_.size(); i++) wheels[wheelOf_[i]]->brakeTorque_ = v.pose(i).brakeTorque;
}

void CarController::AfterStep() {
  const RaycastVehicle& v = *vehicle_;
  for (size_t i = 0; i < wheelOf_.size(); i++) {
    CarWheel* w = wheels[wheelOf_[i]].get();
    // The wheel object may have gone since FixedUpdate built the mapping.
    if (!w) continue;
    const RaycastVehicle::WheelPose& pose = v.pose(i);
    w->grounded_ = pose.grounded;
    // Applied right to left: the rest rotation, then the roll about the car's right axis, then the
    // steering about its up axis. Rolling before steering makes the axle turn with the wheel.
    const Quat turn = Quat::AngleAxis(pose.steerAngle * kRad2Deg, Vec3::up()) *
                      Quat::AngleAxis(pose.rotation * kRad2Deg, Vec3::right()) * w->restRotation_;
    Transform& wt = w->transform();
    const Quat toParent = w->parentInCar_.inverse();
    // Takes the pose from car space to the parent's space: with an unrotated parent at (0, 0.5, 0)
    // in the car, a hub at (1, 0.3, 1) becomes local (1, -0.2, 1). This uses the parent's place as
    // stored at rest, so that parent must not move within the car.
    wt.SetLocalPositionAndRotation(toParent * (pose.hub - w->parentPositionInCar_), (toParent * turn).normalized());
  }
}

}  // namespace fc
