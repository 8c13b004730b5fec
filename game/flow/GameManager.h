// The game manager singleton: gives other behaviours the player's survival character. It
// survives scene loads; a later copy removes itself.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class GameManager : public Component {
  FC_COMPONENT(GameManager, Component)
 public:
  // The single game manager; none at process start.
  static Ref<GameManager> Instance;
  // The object of the player's survival character, set on the scene object.
  Ref<GameObject> Player;

  void Awake() override;
};

}  // namespace fc
