/*
 * Binds no fields and passes use straight on to InventoryItemBase.
 */
#include "game/character/Gem.h"

namespace fc {

void Gem::Bind(ClassBuilder<Gem>&) {}

void Gem::OnUse() { InventoryItemBase::OnUse(); }

}  // namespace fc
