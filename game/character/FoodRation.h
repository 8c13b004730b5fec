// Food to find in the camp (an apple from a tree): using it feeds the game manager's survival
// character by FoodPoints (up to its start food) and eats it up. With no character it is kept.
#pragma once
#include "game/inventory/InventoryItemBase.h"

namespace fc {

class FoodRation : public InventoryItemBase {
  FC_COMPONENT(FoodRation, InventoryItemBase)
 public:
  int FoodPoints = 25;

  void OnUse() override;
};

}  // namespace fc
