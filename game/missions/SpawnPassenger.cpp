#include "game/missions/SpawnPassenger.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"
#include "game/flow/SaveScript.h"
#include "game/missions/ParkHereChecker.h"
#include "game/missions/WheelZone.h"
#include "game/services/RouteNavigator.h"

namespace fc {

namespace {
constexpr float kFirstCarLookSeconds = 6, kSecondCarLookSeconds = 30;
constexpr int kOfferWaitFrom = 19, kOfferWaitTo = 25;  // seconds, both included
constexpr int kTripSecondsFrom = 200, kTripSecondsTo = 299;
constexpr float kDriveOffSpeed = 1;  // km/h
}  // namespace

void SpawnPassenger::Bind(ClassBuilder<SpawnPassenger>& c) {
  c.field("newPassengerPanel", &SpawnPassenger::newPassengerPanel);
  c.field("parkHere", &SpawnPassenger::parkHere_);
  c.field("spawnPoint", &SpawnPassenger::spawnPoint);
  c.field("passenger", &SpawnPassenger::passenger);
  c.readOnly("playerCar", &SpawnPassenger::playerCar_);
  c.field("timerText", &SpawnPassenger::timerText_);
  c.field("timerSound", &SpawnPassenger::timerSound_);
  c.field("errorSound", &SpawnPassenger::errorSound_);
  c.readOnly("oneTime", &SpawnPassenger::oneTime_);
  c.field("timer", &SpawnPassenger::timer);
  c.readOnly("findPassengerAudio", &SpawnPassenger::findPassengerAudio_);
  c.readOnly("clickSound", &SpawnPassenger::clickSound_);
  c.op("AcceptPassenger", &SpawnPassenger::AcceptPassenger);
  c.op("DeclinePassenger", &SpawnPassenger::DeclinePassenger);
}

// The trip flags outlive scenes; a job scene that opens (after a death screen's restart, a
// trip left half-way, any load) has no trip under way and no offer pending.
void SpawnPassenger::Awake() {
  SaveScript::isTargetSet = false;
  SaveScript::showNewPassengerPanel = false;
}

void SpawnPassenger::Start() {
  if (GameObject* o = engine().FindWithTag("ClickSound")) clickSound_ = o->GetComponent<AudioSource>();
  StartCoroutine(GetPlayerCar());
  StartCoroutine(MainWaiter());
}

Task SpawnPassenger::GetPlayerCar() {
  co_await WaitForSeconds{kFirstCarLookSeconds};
  playerCar_ = wheelzone::FirstCar(engine());
  co_await WaitForSeconds{kSecondCarLookSeconds};
  // A second look, 36 seconds after the start, serves a car that was not there at 6 seconds.
  if (!playerCar_) playerCar_ = wheelzone::FirstCar(engine());
}

Task SpawnPassenger::MainWaiter() {
  // Range leaves out its upper bound for whole numbers; the added 1 makes 25 a possible wait.
  co_await WaitForSeconds{static_cast<float>(random().Range(kOfferWaitFrom, kOfferWaitTo + 1))};
  if (newPassengerPanel) newPassengerPanel->SetActive(true);
}

void SpawnPassenger::Update() {
  // The next offer waits until the car drives off after a paid trip.
  if (SaveScript::showNewPassengerPanel && playerCar_ && wheelzone::SpeedOf(playerCar_.get()) >= kDriveOffSpeed) {
    // Cleared before the wait begins, or every further frame of driving would start another one.
    SaveScript::showNewPassengerPanel = false;
    StartCoroutine(MainWaiter());
  }
}

void SpawnPassenger::AcceptPassenger() {
  if (clickSound_) clickSound_->Play();
  if (newPassengerPanel) newPassengerPanel->SetActive(false);
  findPassengerAudio_ = GetComponent<AudioSource>();

  // The place is drawn among those the scene gives, however many; with none there is no spot.
  GameObject* place = nullptr;
  if (!spawnPoint.empty()) place = spawnPoint[random().Range(0, static_cast<int>(spawnPoint.size()))].get();
  const TemplateRef spotTemplate = parkHere_.empty() ? TemplateRef() : parkHere_.front();
  if (!place || !spotTemplate) {
    Log("No pickup spot: the passenger spawner has no spawn place or spot template");
    return;
  }
  GameObject* spot = engine().Instantiate(spotTemplate, place->transform().position(), place->transform().rotation());
  Transform* girl = spot->transform().Find("Girl1");
  passenger = girl ? &girl->gameObject() : nullptr;
  spot->setName("Yolcu");  // the hotel finds and removes the spot by this name

  // While a trip is under way, its target, timer and countdown stay as they are; a second
  // countdown would take two seconds off for each one that passes.
  if (!SaveScript::isTargetSet) {
    oneTime_ = true;
    if (findPassengerAudio_) findPassengerAudio_->Play();
    if (RouteNavigator* navigator = RouteNavigator::Find(engine())) navigator->SetTarget(spot->transform().position());
    SaveScript::isTargetSet = true;
    timer = random().Range(kTripSecondsFrom, kTripSecondsTo + 1);
    countdown_ = StartCoroutine(Countdown());
  }
  // Added last: the check runs as the component is created and may destroy the spot, which the
  // lines above still use.
  spot->AddComponent<ParkHereChecker>();  // removes this spot while an earlier one exists
}

void SpawnPassenger::DeclinePassenger() {
  if (clickSound_) clickSound_->Play();
  if (newPassengerPanel) newPassengerPanel->SetActive(false);
  StartCoroutine(MainWaiter());
}

void SpawnPassenger::ShowTimer() {
  if (!timerText_) return;
  if (Text* text = timerText_->GetComponent<Text>()) text->text = std::to_string(timer);
}

// Once at 0 the countdown stays there, silent, until the trip ends: a late trip is still paid,
// with one star.
Task SpawnPassenger::Countdown() {
  ShowTimer();
  if (timerText_) timerText_->SetActive(true);
  // Tested only between ticks, so one more tick can follow within a second of the flag being
  // cleared, unless StopCountdown is called.
  while (SaveScript::isTargetSet) {
    co_await WaitForSeconds{1};
    if (timer >= 1) {
      if (timerSound_) timerSound_->Play();
      timer--;
    }
    // On the tick from 1 to 0 both sounds play; oneTime, set on accepting, lets the error sound
    // through once per trip.
    if (timer == 0 && oneTime_) {
      oneTime_ = false;
      if (errorSound_) errorSound_->Play();
    }
    ShowTimer();
  }
}

void SpawnPassenger::StopCountdown() {
  // Ends the coroutine in the middle of its wait, without that last tick.
  StopCoroutine(countdown_);
  countdown_ = 0;
}

}  // namespace fc
