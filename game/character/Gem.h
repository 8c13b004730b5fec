// A gem: an inventory item; using it puts it in the hand in its pick pose.
#pragma once
#include "game/inventory/InventoryItemBase.h"

namespace fc {

class Gem : public InventoryItemBase {
  FC_COMPONENT(Gem, InventoryItemBase)
 public:
  void OnUse() override;
};

}  // namespace fc
