#include "game/missions/DayNightCycle.h"

#include "engine/core/Engine.h"
#include "game/flow/GameSetup.h"

namespace fc {

FC_REGISTER(DayNightCycle)
void DayNightCycle::Bind(ClassBuilder<DayNightCycle>& c) {
  c.field("isNightTime", &DayNightCycle::isNightTime);
  c.field("cycleTime", &DayNightCycle::cycleTime);
  c.field("daySky", &DayNightCycle::daySky);
  c.field("nightSky", &DayNightCycle::nightSky);
  c.field("clubSound", &DayNightCycle::clubSound);
  c.readOnly("gameSetup", &DayNightCycle::gameSetup);
  c.field("daySkyColor", &DayNightCycle::daySkyColor);
  c.field("nightSkyColor", &DayNightCycle::nightSkyColor);
  c.op("DoMorningWithSleep", &DayNightCycle::DoMorningWithSleep);
}

void DayNightCycle::Start() {
  GameSetup* setup = engine().FindObjectOfType<GameSetup>();
  gameSetup = setup ? &setup->gameObject() : nullptr;
  // Mended: the cycle starts whether or not a set-up object exists (the original stopped at the
  // failed lookup and never ran).
  StartCoroutine(Cycle());
  if (gameSetup) engine().Destroy(gameSetup.get());  // and with it the music that it plays
}

void DayNightCycle::MakeDay() {
  isNightTime = false;
  RenderSettings& sky = engine().renderSettings();
  sky.skyMaterial = daySky;
  sky.skyColor = daySkyColor;
  sky.ambientIntensity = kDayAmbient;
  if (clubSound) clubSound->SetActive(false);
}

void DayNightCycle::MakeNight() {
  isNightTime = true;
  RenderSettings& sky = engine().renderSettings();
  sky.skyMaterial = nightSky;
  sky.skyColor = nightSkyColor;
  sky.ambientIntensity = kNightAmbient;
  if (clubSound) clubSound->SetActive(true);
}

Task DayNightCycle::Cycle() {
  for (;;) {
    MakeDay();
    co_await WaitForSeconds{cycleTime};
    MakeNight();
    co_await WaitForSeconds{cycleTime};
  }
}

void DayNightCycle::DoMorningWithSleep() { MakeDay(); }

}  // namespace fc
