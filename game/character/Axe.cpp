/*
 * Binds no fields and passes use straight on to InventoryItemBase.
 */
#include "game/character/Axe.h"

namespace fc {

void Axe::Bind(ClassBuilder<Axe>&) {}

void Axe::OnUse() { InventoryItemBase::OnUse(); }

}  // namespace fc
