// The offering side of the taxi job. At random intervals an offer panel shows; accepting makes a
// pickup spot (a ParkCar template) at one of the spawn places, points the route navigator at it
// and starts a countdown that the hotel (HotelPark) rates the trip against. After a paid trip the
// next offer is scheduled once the car drives off.
//
// Depends on engine/audio, engine/core, game/flow (SaveScript), game/services.
#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace fc {

class SpawnPassenger : public Component {
  FC_COMPONENT(SpawnPassenger, Component)
 public:
  // Tunables: set by the scene.
  Ref<GameObject> newPassengerPanel;      // accept button: AcceptPassenger, decline: DeclinePassenger
  std::vector<Ref<GameObject>> spawnPoint;  // where pickup spots appear (position and rotation)

  // Run-time state that others read: the hotel reads the seconds left.
  Ref<GameObject> passenger;  // the latest spot's child "Girl1"
  int timer = 0;              // seconds left for the trip

  void Awake() override;
  void Start() override;
  void Update() override;

  void AcceptPassenger();
  void DeclinePassenger();
  // Ends the running countdown: no further tick follows (the hotel, at the drop-off).
  void StopCountdown();

 private:
  Task GetPlayerCar();
  Task MainWaiter();
  Task Countdown();
  void ShowTimer();

  std::vector<TemplateRef> parkHere_;  // pickup spot templates; the first is used
  Ref<GameObject> playerCar_;          // the first car controller's object
  Ref<GameObject> timerText_;          // the countdown display, with a Text
  Ref<AudioSource> timerSound_;        // a tick each second
  Ref<AudioSource> errorSound_;        // once, when the countdown reaches 0
  bool oneTime_ = true;                // the error sound is still due this trip
  Ref<AudioSource> findPassengerAudio_;  // this object's own, when a trip starts
  Ref<AudioSource> clickSound_;          // of the object tagged "ClickSound"
  CoroutineId countdown_ = 0;
};

}  // namespace fc
