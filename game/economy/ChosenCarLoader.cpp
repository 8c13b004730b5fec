/*
 * Turns the dealer's stored choice into a car in the scene through PlaceCar.
 */
#include "game/economy/ChosenCarLoader.h"

#include "engine/core/Engine.h"
#include "game/economy/CarLoader.h"
#include "game/flow/SaveKeys.h"

namespace fc {

void ChosenCarLoader::Bind(ClassBuilder<ChosenCarLoader>& c) {
  c.field("cars", &ChosenCarLoader::cars);
  c.field("carSpawnPoint", &ChosenCarLoader::carSpawnPoint);
}

void ChosenCarLoader::Awake() {
  int32_t index = Read(Store(*this), SaveKeys::ChosenCar);
  // With 4 cars, both -1 and 4 become 0. For an empty list 0 is still out of range, and PlaceCar
  // places nothing.
  if (index < 0 || index >= static_cast<int32_t>(cars.size())) index = 0;
  PlaceCar(engine(), cars, index, carSpawnPoint.get());
}

}  // namespace fc
