#include "game/character/FirstAid.h"

#include "engine/core/Engine.h"
#include "game/player/PlayerControllerLowPolly.h"
#include "game/flow/GameManager.h"

namespace fc {

void FirstAid::Bind(ClassBuilder<FirstAid>& c) { c.field("HealthPoints", &FirstAid::HealthPoints); }

void FirstAid::OnUse() {
  GameManager* manager = GameManager::Instance.get();
  GameObject* player = manager ? manager->Player.get() : nullptr;
  auto* character = player ? player->GetComponent<PlayerControllerLowPolly>() : nullptr;
  if (!character) return;
  character->Rehab(HealthPoints);
  if (Inventory* inventory = character->Inventory.get()) inventory->RemoveItem(*this);
  engine().Destroy(&gameObject());
}

}  // namespace fc
