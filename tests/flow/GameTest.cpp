/*
 * Clears the static job flags and instance handles, which outlive an engine and would otherwise
 * carry one test's state into the next.
 */
#include "tests/flow/GameTest.h"

#include "game/flow/GameManager.h"
#include "game/flow/GameSetup.h"
#include "game/flow/SaveScript.h"
#include "game/missions/ParkHereChecker.h"

namespace fc::gametest {

void ResetProcessState() {
  SaveScript::isTargetSet = false;
  SaveScript::showNewPassengerPanel = false;
  GameSetup::instance.reset();
  GameManager::Instance.reset();
  ParkHereChecker::instance.reset();
}

}  // namespace fc::gametest
