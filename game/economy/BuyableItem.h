// Food for sale on a shop shelf (tagged "ShopFood"): its snack type and price. When its object is
// destroyed (bought, or the shop scene unloaded) the snack count of its type at home rises by 1.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class BuyableItem : public Component {
  FC_COMPONENT(BuyableItem, Component)
 public:
  int howManyBuyed = 0;  // not read by any operation
  int itemType = 0;      // snack type number, 1 to 7
  float price = 0;       // price in cash

  void OnDestroy() override;
};

}  // namespace fc
