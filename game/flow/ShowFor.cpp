/*
 * Switches an object on, waits, then switches it off if it still exists.
 */
#include "game/flow/ShowFor.h"

namespace fc {

Task ShowFor(Ref<GameObject> object, float seconds) {
  if (object) object->SetActive(true);
  co_await WaitForSeconds{seconds};
  if (object) object->SetActive(false);
}

}  // namespace fc
