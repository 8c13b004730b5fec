/*
 * Waits kShowSeconds in a coroutine begun at Start, then loads the main menu.
 */
#include "game/flow/LogoScene.h"

#include "engine/core/Engine.h"

namespace fc {

void LogoScene::Bind(ClassBuilder<LogoScene>&) {}

void LogoScene::Start() { StartCoroutine(LoadScene()); }

Task LogoScene::LoadScene() {
  co_await WaitForSeconds{kShowSeconds};
  engine().LoadScene("MainMenu");
}

}  // namespace fc
