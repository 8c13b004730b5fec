// Places the player's car: once before the first frame, a copy of cars["CarToWork"] at the
// place and rotation of carSpawnPoint, with the scene's walking player (if any) in the driver's
// seat. A value outside the list places no car.
#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace fc {

// A copy of cars[index] at the place and rotation of `at`; none for an index outside the list.
GameObject* PlaceCar(Engine& engine, const std::vector<TemplateRef>& cars, int32_t index, const GameObject* at);

class CarLoader : public Component {
  FC_COMPONENT(CarLoader, Component)
 public:
  void Start() override;

 private:
  std::vector<TemplateRef> cars;   // driveable car templates, at the positions of the car indices
  Ref<GameObject> carSpawnPoint;   // where the car is placed (its transform)
};

}  // namespace fc
