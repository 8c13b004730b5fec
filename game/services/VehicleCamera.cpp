#include "game/services/VehicleCamera.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"

namespace fc {

void VehicleCamera::Bind(ClassBuilder<VehicleCamera>& c) {
  c.field("target", &VehicleCamera::target)
      .field("distance", &VehicleCamera::distance)
      .field("height", &VehicleCamera::height)
      .field("smoothing", &VehicleCamera::smoothing);
}

namespace {
constexpr float kPivotHeight = 1.2f;  // the cast starts this far above the car's origin, over its roof
constexpr float kRadius = 0.3f;       // the camera's room: more than its near plane's corners reach
constexpr int kTriggersPassed = 8;    // trigger volumes a cast looks past before it gives up
}  // namespace

Vec3 VehicleCamera::Clear(const Transform& car, Vec3 place) const {
  const PhysicsWorld* world = engine().findModule<PhysicsWorld>();
  Vec3 from = car.position() + Vec3::up() * kPivotHeight;
  const Vec3 pivot = from;
  Vec3 way = place - from;
  float reach = way.length();
  if (!world || reach < 1e-4f) return place;
  way = way * (1 / reach);
  RaycastHit hit;
  for (int i = 0; i < kTriggersPassed; i++) {
    if (!world->SphereCast(from, kRadius, way, hit, reach)) return place;
    if (!hit.collider->isTrigger) return from + way * hit.distance;
    const float passed = hit.distance + 0.01f;
    from = from + way * passed;
    reach -= passed;
    if (reach <= 0) return place;
  }
  return pivot;
}

Vec3 VehicleCamera::Goal(const Transform& car) const {
  Vec3 back = -car.forward();
  back.y = 0;  // level: a car on a slope or rolling does not swing the camera
  // A car pointing straight up or down has no level direction, so world -z stands in.
  back = back.sqrLength() > 1e-6f ? back.normalized() : Vec3{0, 0, -1};
  return car.position() + back * distance + Vec3::up() * height;
}

void VehicleCamera::Snap() {
  GameObject* car = target.get();
  if (!car) return;
  transform().SetPosition(Clear(car->transform(), Goal(car->transform())));
  transform().SetRotation(LookRotation(car->transform().position() + Vec3::up() - transform().position()));
}

void VehicleCamera::LateUpdate() {
  GameObject* car = target.get();
  if (!car) return;
  const float share = 1 - std::exp(-smoothing * time().deltaTime);
  const Transform& carAt = car->transform();
  transform().SetPosition(Clear(carAt, Lerp(transform().position(), Goal(carAt), share)));
  const Vec3 look = car->transform().position() + Vec3::up() - transform().position();
  if (look.sqrLength() > 1e-8f) transform().SetRotation(LookRotation(look));
}

}  // namespace fc
