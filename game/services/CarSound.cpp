/*
 * Each frame, Update takes the state of the car looked up in Awake, switches the two loops on or
 * off and bends the engine's pitch.
 */
#include "game/services/CarSound.h"

#include <algorithm>

#include "game/services/CarController.h"
#include "game/services/CarWheel.h"

namespace fc {

void CarSound::Bind(ClassBuilder<CarSound>& c) {
  c.field("engineSound", &CarSound::engineSound);
  c.field("tyreSound", &CarSound::tyreSound);
  c.field("idlePitch", &CarSound::idlePitch);
  c.field("topPitch", &CarSound::topPitch);
  c.field("skidSpeed", &CarSound::skidSpeed);
}

void CarSound::Awake() { car_ = GetComponent<CarController>(); }

void CarSound::Keep(AudioSource* source, bool playing) {
  // Update asks every frame, so only a change of state may reach Play or Stop.
  if (!source || playing == source->isPlaying()) return;
  if (playing) {
    source->Play();
  } else {
    source->Stop();
  }
}

// Needs `car_` set; Update returns before this call without one.
bool CarSound::Skidding() const {
  if (!car_->handbrake() || car_->speed() <= skidSpeed) return false;
  return std::any_of(car_->wheels.begin(), car_->wheels.end(), [](const Ref<CarWheel>& w) { return w && w->grounded(); });
}

void CarSound::Update() {
  CarController* car = car_.get();
  if (!car) return;
  Keep(engineSound.get(), car->canControl);
  if (engineSound) {
    // With the default pitches, half of `maxSpeed` gives 0.7 + 1.5 * 0.5 = 1.45; a `maxSpeed` of
    // zero idles rather than divides.
    const float revs = car->maxSpeed > 0 ? std::clamp(car->speed() / car->maxSpeed, 0.0f, 1.0f) : 0;
    engineSound->pitch = idlePitch + (topPitch - idlePitch) * revs;
  }
  Keep(tyreSound.get(), Skidding());
}

}  // namespace fc
