/*
 * Opens the menu from its layout file and ties the stopped game time to the menu's life. Awake
 * saves the time scale and sets it to 0; Resume, or OnDestroy if the menu goes some other way,
 * puts it back. Toggle chooses between opening and closing by looking for a live menu.
 */
#include "game/flow/PauseMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/DesktopControls.h"
#include "game/services/Advertising.h"
#include "game/services/LoadingScreen.h"

namespace fc {

void PauseMenu::Bind(ClassBuilder<PauseMenu>& c) {
  c.readOnly("timeScaleBefore", &PauseMenu::timeScaleBefore)
      .op("Resume", &PauseMenu::Resume)
      .op("ToMainMenu", &PauseMenu::ToMainMenu)
      .op("Quit", &PauseMenu::Quit);
}

// Returns the menu already open rather than building a second, which would save a time scale of 0.
// A layout that cannot be read is logged and gives nullptr.
PauseMenu* PauseMenu::Open(Engine& engine) {
  if (PauseMenu* open = engine.FindObjectOfType<PauseMenu>()) return open;
  try {
    // Built as a template is copied: fields, references inside it and creation callbacks.
    const auto layout = std::make_shared<const Template>(Template{"PauseMenu", SceneLoader::ReadFile(DataPath(kLayout))});
    GameObject* menu = engine.Instantiate(layout);
    return menu ? menu->GetComponent<PauseMenu>() : nullptr;
  } catch (const SceneError& e) {
    engine.log().Write(std::string("The pause menu cannot open: ") + e.what());
    return nullptr;
  }
}

void PauseMenu::Toggle(Engine& engine) {
  if (PauseMenu* open = engine.FindObjectOfType<PauseMenu>()) {
    open->Resume();
    return;
  }
  if (const LoadingScreen* loading = engine.findModule<LoadingScreen>(); loading && loading->loading()) return;
  if (const Advertising* ads = engine.findModule<Advertising>();
      ads && (ads->rewardedShowing() || ads->interstitialShowing()))
    return;
  Open(engine);
}

void PauseMenu::Awake() {
  timeScaleBefore = engine().time().timeScale;
  engine().time().timeScale = 0;
  stopped = true;
}

// Runs twice on a normal close, from Resume and then OnDestroy; the flag makes the second call
// harmless to a time scale set in between. Opened over the death screen, the menu gives back
// 0.0001, not 1.
void PauseMenu::giveTimeBack() {
  if (!stopped) return;
  stopped = false;
  engine().time().timeScale = timeScaleBefore;
}

void PauseMenu::OnDestroy() { giveTimeBack(); }

void PauseMenu::Resume() {
  giveTimeBack();
  gameObject().SetActive(false);  // gone at once: not drawn, not found, till the end of the frame removes it
  engine().Destroy(&gameObject());
}

void PauseMenu::ToMainMenu() {
  Resume();
  LoadingScreen& loading = LoadingScreen::Of(engine());
  loading.styleName = "Basic";
  loading.LoadScene("MainMenu");
}

void PauseMenu::Quit() { engine().Quit(); }

}  // namespace fc
