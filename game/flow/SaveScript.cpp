/*
 * Gives both flags their storage; each starts false with the process.
 */
#include "game/flow/SaveScript.h"

namespace fc {

bool SaveScript::isTargetSet = false;
bool SaveScript::showNewPassengerPanel = false;

}  // namespace fc
