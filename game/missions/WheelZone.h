// The taxi zones' side of the parking test (ParkingTest): the count a collider changes, whether
// the car stands parked, and what the pickup spot and the hotel do to the car they hold.
//
// Depends on engine/physics, game/services.
#pragma once

namespace fc {

class Collider;
class Engine;
class GameObject;

namespace wheelzone {

// What a collider entering (or leaving) the volume does to the count: +1 (or -1) for a wheel,
// 0 for anything else.
int CountChange(const Collider& other, bool entering);
// More than three wheels inside, and the car (the object carrying its CarController) at most
// 0.2 km/h. A missing car never stands parked.
bool IsParked(int collisionCount, const GameObject* car);
// The scene object of the first car controller found, or nullptr: the car, in the taxi scene.
GameObject* FirstCar(const Engine& engine);
// The car's speed in km/h; 0 for a missing car or an object with no CarController.
float SpeedOf(const GameObject* car);
// Holds a parked car: every wheel that takes the handbrake, in list order, gets a brake torque
// of 1e14, which lasts until the driver next gives throttle.
void HoldWithBrakes(const GameObject* car);
// The car's control switch (on: the driver's input moves it).
void SetControl(const GameObject* car, bool on);

}  // namespace wheelzone
}  // namespace fc
