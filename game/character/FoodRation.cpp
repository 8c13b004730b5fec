/*
 * Looks the character up on each use, so no reference to it is kept between uses.
 */
#include "game/character/FoodRation.h"

#include "engine/core/Engine.h"
#include "game/player/PlayerControllerLowPolly.h"

namespace fc {

void FoodRation::Bind(ClassBuilder<FoodRation>& c) { c.field("FoodPoints", &FoodRation::FoodPoints); }

void FoodRation::OnUse() {
  PlayerControllerLowPolly* character = PlayerControllerLowPolly::OfGameManager();
  if (!character) return;
  character->Eat(FoodPoints);
  // Comes after the feeding, which still reads this ration.
  character->UseUp(*this);
}

}  // namespace fc
