/*
 * Runs sleeping as a coroutine that swaps the player and the driving interface for a camera, a
 * timeline and a screen, waits, then swaps them back and hands over to the day-night cycle.
 * TriggerCutsene chooses between that and a short refusal, asking the cycle whether it is night.
 * Scene references left unset are skipped.
 */
#include "game/missions/SleepCutscene.h"

#include "engine/core/Engine.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/ShowFor.h"
#include "game/missions/DayNightCycle.h"

namespace fc {

void SleepCutscene::Bind(ClassBuilder<SleepCutscene>& c) {
  c.field("sleepCutsceneCam", &SleepCutscene::sleepCutsceneCam);
  c.field("sleepCutsceneTimeline", &SleepCutscene::sleepCutsceneTimeline);
  c.field("cantSleepRightNowText", &SleepCutscene::cantSleepRightNowText);
  c.field("driveCanvas", &SleepCutscene::driveCanvas);
  c.field("mobileController", &SleepCutscene::mobileController);
  c.field("sleepScreen", &SleepCutscene::sleepScreen);
  c.field("cutsceneTime", &SleepCutscene::cutsceneTime);
  c.field("isPlayed", &SleepCutscene::isPlayed);
  c.readOnly("fpsPlayer", &SleepCutscene::fpsPlayer);
  c.op("TriggerCutsene", &SleepCutscene::TriggerCutsene);
}

DayNightCycle* SleepCutscene::Cycle() const { return engine().FindObjectOfType<DayNightCycle>(); }

bool SleepCutscene::IsNight() const {
  DayNightCycle* cycle = Cycle();
  return cycle && cycle->isNightTime;  // no cycle in the scene: never night
}

void SleepCutscene::Update() {
  if (IsNight()) isPlayed = false;
}

void SleepCutscene::TriggerCutsene() {
  if (isPlayed || !IsNight()) {
    StartCoroutine(CantSleep());
    return;
  }
  // Kept in a member across the wait, so the object that gets hidden is the one shown again.
  fpsPlayer = engine().FindWithTag("FpsPlayer");
  StartCoroutine(Cutscene());
}

Task SleepCutscene::CantSleep() { return ShowFor(cantSleepRightNowText, kNoticeSeconds); }

Task SleepCutscene::Cutscene() {
  isPlayed = true;
  SettingsStore& store = Store(*this);
  // Stored before the wait, so the gain does not depend on the sequence finishing. The sum is not
  // limited here: 90 is stored as 115.
  Write(store, SaveKeys::Sanity, Read(store, SaveKeys::Sanity) + kSanityGain);  // the meter caps it at 100
  if (sleepCutsceneCam) sleepCutsceneCam->SetActive(true);
  if (sleepCutsceneTimeline) sleepCutsceneTimeline->Play();
  if (fpsPlayer) fpsPlayer->SetActive(false);
  if (driveCanvas) driveCanvas->SetActive(false);
  if (mobileController) mobileController->SetActive(false);
  if (sleepScreen) sleepScreen->SetActive(true);

  // This time, not the timeline's own length, decides when the sequence ends.
  co_await WaitForSeconds{cutsceneTime};

  if (fpsPlayer) fpsPlayer->SetActive(true);
  if (sleepCutsceneTimeline) sleepCutsceneTimeline->Stop();
  if (sleepCutsceneCam) sleepCutsceneCam->SetActive(false);
  if (driveCanvas) driveCanvas->SetActive(true);
  if (mobileController) mobileController->SetActive(true);
  if (sleepScreen) sleepScreen->SetActive(false);
  // Looked up afresh after the wait instead of holding a raw pointer across it.
  if (DayNightCycle* cycle = Cycle()) cycle->DoMorningWithSleep();
}

}  // namespace fc
