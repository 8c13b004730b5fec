// Places the car the player left the dealer with in the city: when the scene is created, a copy
// of cars["ChosenCar"] (the first one when the value is outside the list, as on a first run) at
// the place and rotation of carSpawnPoint. Made while the scene's objects are created, so every
// component that looks for the car before its first frame finds it.
#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace fc {

class ChosenCarLoader : public Component {
  FC_COMPONENT(ChosenCarLoader, Component)
 public:
  void Awake() override;

 private:
  std::vector<TemplateRef> cars;   // the dealer's cars, in the dealer's order
  Ref<GameObject> carSpawnPoint;
};

}  // namespace fc
