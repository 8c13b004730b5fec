// An axe: a weapon of the inventory; using it puts it in the hand in its pick pose.
#pragma once
#include "game/inventory/InventoryItemBase.h"

namespace fc {

class Axe : public InventoryItemBase {
  FC_COMPONENT(Axe, InventoryItemBase)
 public:
  void OnUse() override;
};

}  // namespace fc
