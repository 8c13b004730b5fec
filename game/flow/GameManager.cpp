#include "game/flow/GameManager.h"

#include "engine/core/Engine.h"

namespace fc {

Ref<GameManager> GameManager::Instance;

void GameManager::Bind(ClassBuilder<GameManager>& c) { c.field("Player", &GameManager::Player); }

void GameManager::Awake() {
  if (!Instance) {
    Instance = this;
  } else if (Instance.get() != this) {
    // The survivor's character was of a scene now gone: this scene's is the one to give.
    if (Player) Instance->Player = Player;
    engine().Destroy(&gameObject());
  }
  engine().DontDestroyOnLoad(&gameObject());
}

}  // namespace fc
