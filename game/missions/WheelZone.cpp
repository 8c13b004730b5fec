/*
 * Stateless helpers that turn wheel contacts and a car's controller into a parking test, and that
 * brake the car or switch its control. ControllerOf filters out a null car and one without a
 * CarController, so the functions taking a car then do nothing, or return 0 or false.
 */
#include "game/missions/WheelZone.h"

#include "engine/core/Engine.h"
#include "engine/physics/Colliders.h"
#include "game/missions/ParkingTest.h"
#include "game/services/CarController.h"
#include "game/services/CarWheel.h"

namespace fc::wheelzone {

namespace {
constexpr float kHoldingTorque = 1e14f;

CarController* ControllerOf(const GameObject* car) { return car ? car->GetComponent<CarController>() : nullptr; }
}  // namespace

int CountChange(const Collider& other, bool entering) {
  if (!ParkingTest::IsWheel(other)) return 0;
  return entering ? 1 : -1;
}

GameObject* FirstCar(const Engine& engine) {
  CarController* car = engine.FindObjectOfType<CarController>();
  return car ? &car->gameObject() : nullptr;
}

float SpeedOf(const GameObject* car) {
  const CarController* controller = ControllerOf(car);
  return controller ? controller->speed() : 0;
}

bool IsParked(int collisionCount, const GameObject* car) {
  // The controller is tested first because SpeedOf gives 0 for a missing car, which would pass as
  // standing still.
  return ControllerOf(car) && ParkingTest::Parked(collisionCount, SpeedOf(car));
}

void HoldWithBrakes(const GameObject* car) {
  CarController* controller = ControllerOf(car);
  if (!controller) return;
  for (const Ref<CarWheel>& wheel : controller->wheels)
    if (wheel && wheel->canHandbrake) wheel->ApplyBrakeTorque(kHoldingTorque);
}

void SetControl(const GameObject* car, bool on) {
  if (CarController* controller = ControllerOf(car)) controller->canControl = on;
}

}  // namespace fc::wheelzone
