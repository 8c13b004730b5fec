#include "game/missions/CutsceneManager.h"

#include "game/flow/ShowFor.h"

namespace fc {

void CutsceneManager::Bind(ClassBuilder<CutsceneManager>& c) {
  c.field("startingCutsceneCamera", &CutsceneManager::startingCutsceneCamera);
}

// Enabling again restarts the cutscene: a run still under way ends first, so it cannot hide the
// camera of the new run early.
void CutsceneManager::OnEnable() {
  StopAllCoroutines();
  StartCoroutine(StartingCutscene());
}

Task CutsceneManager::StartingCutscene() { return ShowFor(startingCutsceneCamera, kStartingCutsceneSeconds); }

}  // namespace fc
