/*
 * Binds nothing, so a key has no scene fields beyond its base's.
 */
#include "game/character/Key.h"

namespace fc {

void KeyItem::Bind(ClassBuilder<KeyItem>&) {}

}  // namespace fc
