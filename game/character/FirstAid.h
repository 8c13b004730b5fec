// A first-aid kit: using it heals the game manager's survival character by HealthPoints (up to
// its start health) and uses the kit up. With no character to heal it is kept.
#pragma once
#include "game/inventory/InventoryItemBase.h"

namespace fc {

class FirstAid : public InventoryItemBase {
  FC_COMPONENT(FirstAid, InventoryItemBase)
 public:
  int HealthPoints = 20;

  void OnUse() override;
};

}  // namespace fc
