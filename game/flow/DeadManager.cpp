#include "game/flow/DeadManager.h"

#include "engine/core/Engine.h"
#include "game/flow/SaveKeys.h"

namespace fc {

void DeadManager::Bind(ClassBuilder<DeadManager>& c) {
  c.field("deadPanel", &DeadManager::deadPanel);
  c.field("clickSound", &DeadManager::clickSound);
  c.readOnly("isDead", &DeadManager::isDead);
  c.op("RestartButton", &DeadManager::RestartButton);
  c.op("MainMenuButton", &DeadManager::MainMenuButton);
}

void DeadManager::Update() {
  const SettingsStore& store = Store(*this);
  if (Read(store, SaveKeys::Hunger) <= 0) Die();
  if (Read(store, SaveKeys::Sanity) <= 0) Die();
}

void DeadManager::Die() {
  if (deadPanel) deadPanel->SetActive(true);
  isDead = true;
  engine().time().timeScale = kDeadTimeScale;
}

void DeadManager::RestartButton() { EraseAndLeave(engine().sceneName()); }
void DeadManager::MainMenuButton() { EraseAndLeave("MainMenu"); }

void DeadManager::EraseAndLeave(const std::string& scene) {
  engine().time().timeScale = 1;
  if (clickSound) clickSound->Play();
  if (deadPanel) deadPanel->SetActive(false);
  Store(*this).DeleteAll();
  engine().LoadScene(scene);
}

// The erased meters read 0, so the check of this frame (or of any frame before the scene
// ends) slows time again; the slowed time is this screen's, and it ends with the screen's
// scene, so the next scene always starts at normal speed.
void DeadManager::OnDestroy() {
  if (isDead) engine().time().timeScale = 1;
}

}  // namespace fc
