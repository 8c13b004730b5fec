#include "game/character/FoodRation.h"

#include "engine/core/Engine.h"
#include "game/character/PlayerControllerLowPolly.h"

namespace fc {

FC_REGISTER(FoodRation)
void FoodRation::Bind(ClassBuilder<FoodRation>& c) { c.field("FoodPoints", &FoodRation::FoodPoints); }

void FoodRation::OnUse() {
  PlayerControllerLowPolly* character = PlayerControllerLowPolly::OfGameManager();
  if (!character) return;
  character->Eat(FoodPoints);
  character->UseUp(*this);
}

}  // namespace fc
