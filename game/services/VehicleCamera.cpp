#include "game/services/VehicleCamera.h"

#include <cmath>

#include "engine/core/Time.h"

namespace fc {

void VehicleCamera::Bind(ClassBuilder<VehicleCamera>& c) {
  c.field("target", &VehicleCamera::target)
      .field("distance", &VehicleCamera::distance)
      .field("height", &VehicleCamera::height)
      .field("smoothing", &VehicleCamera::smoothing);
}

Vec3 VehicleCamera::Goal(const Transform& car) const {
  Vec3 back = -car.forward();
  back.y = 0;  // level: a car on a slope or rolling does not swing the camera
  back = back.sqrLength() > 1e-6f ? back.normalized() : Vec3{0, 0, -1};
  return car.position() + back * distance + Vec3::up() * height;
}

void VehicleCamera::Snap() {
  GameObject* car = target.get();
  if (!car) return;
  transform().SetPosition(Goal(car->transform()));
  transform().SetRotation(LookRotation(car->transform().position() + Vec3::up() - transform().position()));
}

void VehicleCamera::LateUpdate() {
  GameObject* car = target.get();
  if (!car) return;
  const float share = 1 - std::exp(-smoothing * time().deltaTime);
  transform().SetPosition(Lerp(transform().position(), Goal(car->transform()), share));
  const Vec3 look = car->transform().position() + Vec3::up() - transform().position();
  if (look.sqrLength() > 1e-8f) transform().SetRotation(LookRotation(look));
}

}  // namespace fc
