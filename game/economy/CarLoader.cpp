#include "game/economy/CarLoader.h"

#include "engine/core/Engine.h"
#include "game/flow/SaveKeys.h"

namespace fc {

FC_REGISTER(CarLoader)
void CarLoader::Bind(ClassBuilder<CarLoader>& c) {
  c.field("cars", &CarLoader::cars);
  c.field("carSpawnPoint", &CarLoader::carSpawnPoint);
}

GameObject* PlaceCar(Engine& engine, const std::vector<TemplateRef>& cars, int32_t index, const GameObject* at) {
  if (index < 0 || index >= static_cast<int32_t>(cars.size()) || !cars[index] || !at) return nullptr;
  return engine.Instantiate(cars[index], at->transform().position(), at->transform().rotation());
}

void CarLoader::Start() { PlaceCar(engine(), cars, Read(Store(*this), SaveKeys::CarToWork), carSpawnPoint.get()); }

}  // namespace fc
