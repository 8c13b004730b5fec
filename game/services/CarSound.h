// A car's sounds, on the car beside its CarController: the engine hums while the car's control
// is on, its pitch rising with speed from `idlePitch` at a standstill to `topPitch` at the car's
// top speed; the tyres squeal while the handbrake holds a car that still moves faster than
// `skidSpeed` with a wheel on the ground.
//
// Depends on engine/core, engine/audio.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace fc {

class CarController;

class CarSound : public Component {
  FC_COMPONENT(CarSound, Component)
 public:
  Ref<AudioSource> engineSound;  // a loop
  Ref<AudioSource> tyreSound;    // a loop
  float idlePitch = 0.7f;
  float topPitch = 2.2f;
  float skidSpeed = 8;  // km/h

  void Awake() override;
  void Update() override;

 private:
  bool Skidding() const;
  // Starts or stops a looping source as asked, leaving one that already does so alone.
  static void Keep(AudioSource* source, bool playing);

  Ref<CarController> car_;
};

}  // namespace fc
