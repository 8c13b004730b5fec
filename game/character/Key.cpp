/*
 * Registers the item type and adds nothing to the inventory item base.
 */
#include "game/character/Key.h"

namespace fc {

FC_REGISTER(Key)
void Key::Bind(ClassBuilder<Key>&) {}

}  // namespace fc
