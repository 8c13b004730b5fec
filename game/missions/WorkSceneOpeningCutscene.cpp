/*
 * Runs the opening as a coroutine that OnEnable starts: it shows the camera object, plays its
 * timeline, waits, then stops and hides them. Without a camera object only the wait remains.
 */
#include "game/missions/WorkSceneOpeningCutscene.h"

#include "engine/anim/TimelinePlayer.h"

namespace fc {

void WorkSceneOpeningCutscene::Bind(ClassBuilder<WorkSceneOpeningCutscene>& c) {
  c.field("cutsceneTime", &WorkSceneOpeningCutscene::cutsceneTime);
  c.field("openingCutCam", &WorkSceneOpeningCutscene::openingCutCam);
}

// Enabling again restarts the opening (a run still under way ends first).
void WorkSceneOpeningCutscene::OnEnable() {
  StopAllCoroutines();
  StartCoroutine(OpenCutscene());
}

Task WorkSceneOpeningCutscene::OpenCutscene() {
  if (openingCutCam) openingCutCam->SetActive(true);
  TimelinePlayer* timeline = openingCutCam ? openingCutCam->GetComponent<TimelinePlayer>() : nullptr;
  if (timeline) timeline->Play();
  co_await WaitForSeconds{cutsceneTime};
  if (openingCutCam) {
    // Fetched again because the component may have gone during the wait.
    if (TimelinePlayer* t = openingCutCam->GetComponent<TimelinePlayer>()) t->Stop();
    openingCutCam->SetActive(false);
  }
}

}  // namespace fc
