// The camp's death screen: a moment after the survival character dies (its fall plays), the
// panel shows why ("You starved", "Your wounds were too many") with Restart, which opens the
// camp again as it was, and Main menu. Nothing is erased: the camp keeps no saved state.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerControllerLowPolly.h"

namespace fc {

class SurvivalDeathPanel : public Component {
  FC_COMPONENT(SurvivalDeathPanel, Component)
 public:
  Ref<PlayerControllerLowPolly> character;
  Ref<GameObject> deadPanel;  // hidden until the death; Restart: Restart, Main menu: MainMenu
  Ref<Text> cause;            // why the character died
  float delaySeconds = 1.5f;  // the fall plays first

  void Start() override;
  void Restart();
  void MainMenu();

 private:
  Task Show(bool starved);
  bool shown_ = false;
};

}  // namespace fc
