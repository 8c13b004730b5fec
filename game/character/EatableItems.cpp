/*
 * Only exposes the snack's three numbers to scene data; UIInteractionButton reads them when the
 * snack is eaten.
 */
#include "game/character/EatableItems.h"

namespace fc {

void EatableItems::Bind(ClassBuilder<EatableItems>& c) {
  c.field("restoreAmount", &EatableItems::restoreAmount);
  c.field("restoreSanity", &EatableItems::restoreSanity);
  c.field("itemType", &EatableItems::itemType);
}

}  // namespace fc
