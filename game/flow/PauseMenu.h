// The pause menu: Escape opens it over any scene and stops game time; Escape again, or Resume,
// closes it and gives the time back. Main menu leaves for the main menu, Quit ends the game,
// Options shows the music volume and picture quality. Its layout is assets/ui/PauseMenu.json,
// built when it opens and destroyed when it closes, so no scene has to carry it.
//
// Depends on engine/core, engine/ui, game/services.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class PauseMenu : public Component {
  FC_COMPONENT(PauseMenu, Component)
 public:
  static constexpr const char* kLayout = "assets/ui/PauseMenu.json";

  // What Escape does: opens the menu, or closes the open one. Nothing while a scene loads or an
  // advert shows, which have their own screens.
  static void Toggle(Engine& engine);
  static PauseMenu* Open(Engine& engine);

  void Awake() override;
  void OnDestroy() override;
  void Resume();
  void ToMainMenu();
  void Quit();

 private:
  void giveTimeBack();
  float timeScaleBefore = 1;  // the time scale the menu stopped
  bool stopped = false;
};

}  // namespace fc
