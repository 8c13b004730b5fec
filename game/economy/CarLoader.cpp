#include "game/economy/CarLoader.h"

#include "engine/core/Engine.h"
#include "game/flow/SaveKeys.h"

namespace fc {

FC_REGISTER(CarLoader)
void CarLoader::Bind(ClassBuilder<CarLoader>& c) {
  c.field("cars", &CarLoader::cars);
  c.field("carSpawnPoint", &CarLoader::carSpawnPoint);
}

void CarLoader::Start() {
  const int32_t index = Read(Store(*this), SaveKeys::CarToWork);
  if (index < 0 || index >= static_cast<int32_t>(cars.size()) || !cars[index] || !carSpawnPoint) return;
  const Transform& at = carSpawnPoint->transform();
  engine().Instantiate(cars[index], at.position(), at.rotation());
}

}  // namespace fc
