// A menu button's target: loads the named scene behind the "Basic" loading screen, or quits.
#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace fc {

class ChoseScene : public Component {
  FC_COMPONENT(ChoseScene, Component)
 public:
  Ref<AudioSource> clickSound;  // found before the first frame on the object tagged "ClickSound"

  void Start() override;
  // Bound to menu buttons, each giving the scene name.
  void LoadScene(std::string name);
  // The main menu's Quit: ends the game.
  void Quit();
};

}  // namespace fc
