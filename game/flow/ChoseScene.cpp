/*
 * Leaves the current scene or the whole game at the press of a button, sending scene changes
 * through the shared LoadingScreen.
 */
#include "game/flow/ChoseScene.h"

#include "game/services/LoadingScreen.h"

namespace fc {

void ChoseScene::Bind(ClassBuilder<ChoseScene>& c) {
  c.field("clickSound", &ChoseScene::clickSound);
  c.op("LoadScene", &ChoseScene::LoadScene);
  c.op("Quit", &ChoseScene::Quit);
}

void ChoseScene::Start() {
  // An object with the tag replaces the bound sound; without one the bound sound stays.
  if (GameObject* o = engine().FindWithTag("ClickSound")) clickSound = o->GetComponent<AudioSource>();
}

void ChoseScene::LoadScene(std::string name) {
  StopAllCoroutines();
  if (clickSound) clickSound->Play();
  LoadingScreen& loading = LoadingScreen::Of(engine());
  // Set before LoadScene, since the shared screen may still hold another style.
  loading.styleName = "Basic";
  loading.LoadScene(name);
}

void ChoseScene::Quit() {
  if (clickSound) clickSound->Play();
  engine().Quit();
}

}  // namespace fc
