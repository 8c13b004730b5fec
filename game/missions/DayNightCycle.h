// Day and night alternate, each half cycleTime seconds long, starting with a day: the sky is
// swapped, the ambient light is 1 by day and 0.3 by night, the sun dims at night, and the club's
// sound plays and the NightLights glow only at night. Sleeping (SleepCutscene) and the club (CutSceneEnter) ask isNightTime.
//
// A sky is the name of a sky material (RenderSettings::skyMaterial) and, for our renderer, the
// colour it paints (RenderSettings::skyColor).
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Light.h"

namespace fc {

class DayNightCycle : public Component {
  FC_COMPONENT(DayNightCycle, Component)
 public:
  static constexpr float kDayAmbient = 1;
  static constexpr float kNightAmbient = 0.3f;
  // The sun (the scene's light, or its first Light) shines at this share of its daylight at night.
  static constexpr float kNightSunlight = 0.25f;
  bool isNightTime = false;
  float cycleTime = 60;  // length of each half, in seconds
  std::string daySky = "DaySky";
  std::string nightSky = "NightSky";
  Ref<GameObject> clubSound;  // may be left empty
  Color daySkyColor{0.45f, 0.62f, 0.85f, 1};
  Color nightSkyColor{0.03f, 0.04f, 0.12f, 1};

  void Start() override;
  // Makes it day at once; the cycle's own next switch stays where it was.
  void DoMorningWithSleep();

 private:
  Task Cycle();
  void SetNight(bool night);
  Ref<GameObject> gameSetup;  // the object of the first GameSetup found, destroyed at start
  Color daylight_;           // the scene's light colour by day
  Ref<Light> sun_;           // may be empty
  float sunIntensity_ = 1;  // its intensity by day
};

}  // namespace fc
