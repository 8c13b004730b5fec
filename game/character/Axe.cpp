/*
 * Passes use straight on to the inventory item base and registers no fields.
 */
#include "game/character/Axe.h"

namespace fc {

FC_REGISTER(Axe)
void Axe::Bind(ClassBuilder<Axe>&) {}

void Axe::OnUse() { InventoryItemBase::OnUse(); }

}  // namespace fc
