/*
 * Registers a component that exposes no fields or operations.
 */
#include "game/missions/SpawnpointGizmoz.h"

namespace fc {

void SpawnpointGizmoz::Bind(ClassBuilder<SpawnpointGizmoz>&) {}

}  // namespace fc
