/*
 * Passes use straight on to the inventory item base and registers no fields.
 */
#include "game/character/Gem.h"

namespace fc {

FC_REGISTER(Gem)
void Gem::Bind(ClassBuilder<Gem>&) {}

void Gem::OnUse() { InventoryItemBase::OnUse(); }

}  // namespace fc
