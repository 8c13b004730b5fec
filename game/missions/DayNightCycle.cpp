#include "game/missions/DayNightCycle.h"

#include "engine/core/Engine.h"
#include "game/flow/GameSetup.h"
#include "game/missions/NightLight.h"

namespace fc {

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
  daylight_ = engine().renderSettings().lightColor;
  sun_ = engine().FindObjectOfType<Light>();
  if (sun_) sunIntensity_ = sun_->intensity;
  // Scenes entered straight from the command line have no set-up object; the cycle runs anyway.
  StartCoroutine(Cycle());
  if (gameSetup) engine().Destroy(gameSetup.get());  // and with it the music that it plays
}

// Making it day or night: the sky, the ambient light, the sun, the club's sound and the lit
// windows and lamps follow.
void DayNightCycle::SetNight(bool night) {
  isNightTime = night;
  RenderSettings& sky = engine().renderSettings();
  sky.skyMaterial = night ? nightSky : daySky;
  sky.skyColor = night ? nightSkyColor : daySkyColor;
  sky.ambientIntensity = night ? kNightAmbient : kDayAmbient;
  const float sunlight = night ? kNightSunlight : 1;
  sky.lightColor = {daylight_.r * sunlight, daylight_.g * sunlight, daylight_.b * sunlight, daylight_.a};
  if (sun_) sun_->intensity = sunIntensity_ * sunlight;
  if (clubSound) clubSound->SetActive(night);
  for (NightLight* light : engine().FindObjectsOfType<NightLight>()) light->Switch(night);
}

Task DayNightCycle::Cycle() {
  for (;;) {
    SetNight(false);
    co_await WaitForSeconds{cycleTime};
    SetNight(true);
    co_await WaitForSeconds{cycleTime};
  }
}

void DayNightCycle::DoMorningWithSleep() { SetNight(false); }

}  // namespace fc
