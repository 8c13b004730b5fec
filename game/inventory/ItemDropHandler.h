// On the inventory panel: an item picture let go outside the panel's own rectangle takes its
// item out of the inventory and drops it into the world under the pointer; let go inside, the
// item stays.
//
// Depends on engine/core, engine/ui.
#pragma once
#include "engine/core/Component.h"
#include "game/inventory/Inventory.h"

namespace fc {

class ItemDropHandler : public Component {
  FC_COMPONENT(ItemDropHandler, Component)
 public:
  Ref<Inventory> Inventory_;

  // A dragged object let go at that screen point.
  void OnDropped(GameObject& dragged, Vec2 screenPoint);
};

}  // namespace fc
