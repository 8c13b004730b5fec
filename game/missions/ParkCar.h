// A pickup spot of the taxi job (made by SpawnPassenger from a template): a passenger figure,
// the goods on the ground, a sign where to park and a trigger volume. When the car stands parked
// in it, the car is held by its brakes, the delivery panel and the hotel's sign and marker show,
// the goods ride in the car from then on and the navigator leads to the hotel. A spot serves one
// pickup; the hotel removes it.
//
// Depends on engine/core, engine/physics, engine/render, engine/ui, game/services.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class SpriteRenderer;

class ParkCar : public Component {
  FC_COMPONENT(ParkCar, Component)
 public:
  // Tunables: set on the template.
  Ref<GameObject> myParkTeleport;  // the spot's own marker

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void StopCar();

  Ref<GameObject> snacksOnGround_;  // the goods at the spot
  Ref<GameObject> carSnacks_;       // the goods in the car, tagged "CarSnacks"
  int collisionCount_ = 0;          // wheels inside the spot
  Ref<GameObject> playerCar_;       // the first car controller's object
  Ref<GameObject> hotel_;           // tagged "Hotel"
  bool isInCar_ = false;            // the goods are picked up
  bool isParked_ = false;           // the pickup has happened; never cleared
  Ref<SpriteRenderer> parkHereImage_;  // the first sign on the spot or below it
  Ref<GameObject> hotelParkSprite_;    // the hotel's sign
  Ref<GameObject> myHotelParkTeleport_;  // the hotel's marker, tagged "MyHotelTeleport"
  Ref<GameObject> backToHotelPanel_, backToHotelBackgroundImage_, backToHotelText_, backToHotelButton_;
};

}  // namespace fc
