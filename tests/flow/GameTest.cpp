#include "tests/flow/GameTest.h"

#include "game/flow/GameManager.h"
#include "game/flow/GameSetup.h"
#include "game/flow/SaveScript.h"

namespace fc::gametest {

void ResetProcessState() {
  SaveScript::isTargetSet = false;
  SaveScript::showNewPassengerPanel = false;
  GameSetup::instance.reset();
  GameManager::Instance.reset();
}

}  // namespace fc::gametest
