#include "game/economy/CarLoader.h"

#include "engine/core/Engine.h"
#include "game/services/CarController.h"
#include "game/flow/SaveKeys.h"
#include "game/services/VehicleEnterExit.h"

namespace fc {

void CarLoader::Bind(ClassBuilder<CarLoader>& c) {
  c.field("cars", &CarLoader::cars);
  c.field("carSpawnPoint", &CarLoader::carSpawnPoint);
}

GameObject* PlaceCar(Engine& engine, const std::vector<TemplateRef>& cars, int32_t index, const GameObject* at) {
  if (index < 0 || index >= static_cast<int32_t>(cars.size()) || !cars[index] || !at) return nullptr;
  return engine.Instantiate(cars[index], at->transform().position(), at->transform().rotation());
}

void CarLoader::Start() {
  GameObject* car = PlaceCar(engine(), cars, Read(Store(*this), SaveKeys::CarToWork), carSpawnPoint.get());
  // The player arrives driving it: a scene with a walking player seats them inside, so that the
  // use button can get them out.
  auto* service = engine().FindObjectOfType<VehicleEnterExit>();
  if (auto* controller = car ? car->GetComponent<CarController>() : nullptr; service && controller)
    service->Enter(*controller);
}

}  // namespace fc
