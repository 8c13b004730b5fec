// Sleeping in the bed (tag "Bed"), at night only: the player is hidden, the sleep timeline plays
// for cutsceneTime seconds, sanity rises by 25 at its start, and it ends in the morning (the
// day-night cycle's DoMorningWithSleep). By day, or once already played this night, a notice
// refuses for 1 second.
#pragma once
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Component.h"

namespace fc {

class DayNightCycle;

class SleepCutscene : public Component {
  FC_COMPONENT(SleepCutscene, Component)
 public:
  static constexpr float kSanityGain = 25;
  static constexpr float kNoticeSeconds = 1;
  Ref<GameObject> sleepCutsceneCam;
  Ref<TimelinePlayer> sleepCutsceneTimeline;
  Ref<GameObject> cantSleepRightNowText;
  Ref<GameObject> driveCanvas;
  Ref<GameObject> mobileController;
  Ref<GameObject> sleepScreen;  // a CutsceneScreen: the veil, the clock and the sound of the night
  float cutsceneTime = 21;
  bool isPlayed = false;  // set when a cutscene starts; cleared on every night frame

  void Update() override;
  // Called by the interaction button on an object tagged "Bed".
  void TriggerCutsene();

 private:
  DayNightCycle* Cycle() const;  // the first found by type
  bool IsNight() const;
  Task CantSleep();
  Task Cutscene();
  Ref<GameObject> fpsPlayer;  // the object tagged "FpsPlayer", looked up each time sleeping starts
};

}  // namespace fc
