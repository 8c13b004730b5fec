// Places the player's car: once before the first frame, a copy of cars["CarToWork"] at the
// place and rotation of carSpawnPoint. A value outside the list places no car.
#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace fc {

class CarLoader : public Component {
  FC_COMPONENT(CarLoader, Component)
 public:
  void Start() override;

 private:
  std::vector<TemplateRef> cars;   // driveable car templates, at the positions of the car indices
  Ref<GameObject> carSpawnPoint;   // where the car is placed (its transform)
};

}  // namespace fc
