/*
 * Looks the character up on each use, so no reference to it is kept between uses.
 */
#include "game/character/FirstAid.h"

#include "engine/core/Engine.h"
#include "game/player/PlayerControllerLowPolly.h"

namespace fc {

void FirstAid::Bind(ClassBuilder<FirstAid>& c) { c.field("HealthPoints", &FirstAid::HealthPoints); }

void FirstAid::OnUse() {
  PlayerControllerLowPolly* character = PlayerControllerLowPolly::OfGameManager();
  if (!character) return;
  character->Rehab(HealthPoints);
  // Comes after the healing, which still reads this kit.
  character->UseUp(*this);
}

}  // namespace fc
