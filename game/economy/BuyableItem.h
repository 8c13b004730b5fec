// Food for sale on a shop shelf (tagged "ShopFood"): its snack type and price. A bought item
// becomes one more snack of its type at home; an item left on the shelf counts for nothing.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class BuyableItem : public Component {
  FC_COMPONENT(BuyableItem, Component)
 public:
  int howManyBuyed = 0;  // not read by any operation
  int itemType = 0;      // snack type number, 1 to 7
  float price = 0;       // price in cash

  // Raises both the live and the saved snack count of its type: the home resets the live count
  // from the saved one when it opens, so a rise of the live count alone would never arrive.
  void CountAtHome();
};

}  // namespace fc
