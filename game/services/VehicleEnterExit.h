// Getting in and out of cars. One per scene (made on first use if the scene has none); the
// walking player registers with it through its VehiclePlayer.
//
// Interact() enters the nearest car within `enterDistance` of the player, or leaves the car the
// player is in. Entering hides the walking player (its controls and camera go with it), shows
// `drivingControls` instead of `walkingControls`, turns the car's control switch on and draws the
// scene from `carCamera`, a camera that follows the car from behind (made when none is set).
// Leaving switches the car's control off, holds it with its brakes, ends any shot drawn from a
// camera riding in the car and puts the player on the ground beside the driver's door (the left one), or by the other door, behind or in front when
// that is blocked; a player with nowhere to stand stays in the car.
//
// Depends on engine/core, engine/physics, engine/render (Camera), engine/ui.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class CarController;

class VehicleEnterExit : public Component {
  FC_COMPONENT(VehicleEnterExit, Component)
 public:
  float enterDistance = 3;
  Ref<GameObject> walkingControls;  // on-screen controls shown while on foot
  Ref<GameObject> drivingControls;  // ... and while driving
  Ref<GameObject> carCamera;        // carries a Camera and a VehicleCamera

  Ref<GameObject> player() const { return player_; }
  Ref<CarController> vehicle() const { return vehicle_; }
  // The car Interact would enter now: none while in one.
  Ref<CarController> target() const;
  void Interact();
  // Puts the registered walking player into the car, wherever the two are: a scene the player
  // arrives at driving seats them in the car it places.
  void Enter(CarController& car);

  // The scene's one, made if there is none.
  static VehicleEnterExit& Of(Engine& engine);
  void Register(GameObject& walkingPlayer);
  void Unregister(GameObject& walkingPlayer);

 private:
  void Leave();
  // Where the player can stand beside the car: false when every side is blocked.
  bool ExitPoint(const CarController& car, Vec3& at) const;
  void ShowDriving(bool driving);

  Ref<GameObject> player_;
  Ref<CarController> vehicle_;
};

// On the walking player's object: registers it with the scene's VehicleEnterExit.
class VehiclePlayer : public Component {
  FC_COMPONENT(VehiclePlayer, Component)
 public:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace fc
