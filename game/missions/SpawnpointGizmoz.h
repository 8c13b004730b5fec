// Marks a spawn place for the scene's author; the game itself draws nothing for it.
//
// Depends on engine/core.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class SpawnpointGizmoz : public Component {
  FC_COMPONENT(SpawnpointGizmoz, Component)
};

}  // namespace fc
