// The commute zone: a trigger volume on the road. Once the player's car stands parked inside it
// (see ParkingTest) a panel asks whether to go to work; accepting loads "WorkScene", where
// CarLoader places the car whose index "CarToWork" holds. Declining only hides the panel, which
// comes again only after every wheel has left the zone and come back.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class GoToWork : public Component {
  FC_COMPONENT(GoToWork, Component)
 public:
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  // Bound to the panel's two buttons.
  void GoToWorkAccept();
  void GoToWorkDecline();

 private:
  // Offers the panel.
  void CarParked();
  float CarSpeed() const;

  Ref<GameObject> gotoWorkPanel;
  int collisionCount = 0;
  Ref<GameObject> playerCar;
  bool isParked = false;
};

}  // namespace fc
