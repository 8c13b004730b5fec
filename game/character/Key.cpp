#include "game/character/Key.h"

namespace fc {

void Key::Bind(ClassBuilder<Key>&) {}

}  // namespace fc
