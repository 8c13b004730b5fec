// The buyer of goods (tagged "CarMechanicObjective"): a sale pays the carried item's price, puts
// the item back at its place and offers an interstitial advert.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace fc {

class CarMechanicDisabler : public Component {
  FC_COMPONENT(CarMechanicDisabler, Component)
 public:
  Ref<GameObject> currentItem;  // the item being sold, looked up by name at each sale
  Ref<AudioSource> buySound;

  // Called by the interaction button on an object tagged "CarMechanicObjective".
  void SellCurrentItem();
  // Shows an interstitial if one is ready; otherwise logs "Inter is Not Ready".
  void ShowInter();
};

}  // namespace fc
