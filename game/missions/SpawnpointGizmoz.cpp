/*
 * Registers a marker component with no bound fields and no behaviour.
 */
#include "game/missions/SpawnpointGizmoz.h"

namespace fc {

FC_REGISTER(SpawnpointGizmoz)
void SpawnpointGizmoz::Bind(ClassBuilder<SpawnpointGizmoz>&) {}

}  // namespace fc
