/*
 * Runs the intro's timer and skip button into the same LoadNextScene, which picks the scene at
 * that moment by whether the store has a music volume; the value itself does not matter.
 */
#include "game/flow/SkipWithoutClick.h"

#include "game/flow/SaveKeys.h"

namespace fc {

void SkipWithoutClick::Bind(ClassBuilder<SkipWithoutClick>& c) {
  c.readOnly("sceneName", &SkipWithoutClick::sceneName);
  c.op("ChangeSceneButton", &SkipWithoutClick::ChangeSceneButton);
}

void SkipWithoutClick::Start() { StartCoroutine(ChangeScene()); }

void SkipWithoutClick::ChangeSceneButton() { LoadNextScene(); }

Task SkipWithoutClick::ChangeScene() {
  co_await WaitForSeconds{kIntroSeconds};
  LoadNextScene();
}

void SkipWithoutClick::LoadNextScene() {
  bool setUpDone = Store(*this).HasKey(SaveKeys::MusicVolume);
  engine().LoadScene(setUpDone ? "MainMenu" : "PrivacyScene");
}

}  // namespace fc
