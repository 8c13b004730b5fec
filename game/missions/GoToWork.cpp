/*
 * Counts wheels through the trigger callbacks and checks that count against the car's speed every
 * frame, opening the panel on the first frame that passes. The isParked flag then holds the panel
 * back until the count returns to zero. The panel's buttons finish the exchange by loading the
 * work scene or just closing the panel.
 */
#include "game/missions/GoToWork.h"

#include <limits>

#include "engine/core/Engine.h"
#include "game/economy/NewCarData.h"
#include "game/flow/GoalChain.h"
#include "game/flow/SaveKeys.h"
#include "game/missions/ParkingTest.h"
#include "game/services/CarController.h"

namespace fc {

void GoToWork::Bind(ClassBuilder<GoToWork>& c) {
  c.field("gotoWorkPanel", &GoToWork::gotoWorkPanel);
  c.readOnly("collisionCount", &GoToWork::collisionCount);
  c.readOnly("playerCar", &GoToWork::playerCar);
  c.readOnly("isParked", &GoToWork::isParked);
  c.op("GoToWorkAccept", &GoToWork::GoToWorkAccept);
  c.op("GoToWorkDecline", &GoToWork::GoToWorkDecline);
}

void GoToWork::Start() { playerCar = engine().FindWithTag("Player"); }

// Each wheel that enters writes its car's index again, so the last one in decides; a car without
// NewCarData leaves the stored index alone.
void GoToWork::OnTriggerEnter(Collider& other) {
  if (!ParkingTest::IsWheel(other)) return;
  collisionCount++;
  if (NewCarData* car = other.gameObject().GetComponentInParent<NewCarData>())
    Write(Store(*this), SaveKeys::CarToWork, car->carIndex);
}

void GoToWork::OnTriggerExit(Collider& other) {
  if (ParkingTest::IsWheel(other)) collisionCount--;
}

// Without a car controller on the tagged car nothing is ever parked.
float GoToWork::CarSpeed() const {
  CarController* car = playerCar ? playerCar->GetComponent<CarController>() : nullptr;
  // Infinity fails the speed limit in ParkingTest::Parked whatever the wheel count.
  return car ? car->speed() : std::numeric_limits<float>::infinity();
}

void GoToWork::Update() {
  if (ParkingTest::Parked(collisionCount, CarSpeed()) && !isParked) CarParked();
  // Waiting for zero, not for fewer than four, keeps one wheel rolling out and back from reopening
  // a declined panel.
  if (collisionCount == 0) isParked = false;
}

void GoToWork::CarParked() {
  isParked = true;
  if (gotoWorkPanel) gotoWorkPanel->SetActive(true);
}

void GoToWork::GoToWorkAccept() {
  if (gotoWorkPanel) gotoWorkPanel->SetActive(false);
  GoalChain::Reached(engine(), GoalChain::DriveToWork);
  engine().LoadScene("WorkScene");
}

void GoToWork::GoToWorkDecline() {
  if (gotoWorkPanel) gotoWorkPanel->SetActive(false);
}

}  // namespace fc
