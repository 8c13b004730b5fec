// The delivery marker (tagged "FoodObjective"): using it puts the shopping bag away, plays the
// marker's own sound and hides the marker.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class ShoppingBagDisabler : public Component {
  FC_COMPONENT(ShoppingBagDisabler, Component)
 public:
  Ref<GameObject> shoppingBag;

  // Called by the interaction button on an object tagged "FoodObjective".
  void DisableShoppingBag();
};

}  // namespace fc
