// The shop: the buy panel's accept and decline, and the food panel. Buying pays the price of the
// food looked at (ItemInteractions' hit), counts it towards home (BuyableItem), takes it off the shelf,
// shows the shopping bag and the delivery marker, and 1 s later the food panel.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/player/ItemInteractions.h"

namespace fc {

class ShopManager : public Component {
  FC_COMPONENT(ShopManager, Component)
 public:
  static constexpr float kFoodPanelDelay = 1;
  Ref<GameObject> shoppingBag;
  Ref<GameObject> foodPanel;
  Ref<GameObject> foodObjective;
  Ref<AudioSource> clickSound;
  Ref<AudioSource> errorSound;

  void Awake() override;
  void Start() override;
  // Bound to the buy panel's buttons and to the food panel's button.
  void BuyButtonAccept();
  void BuyButtonDecline();
  void FoodButtonAccept();

 private:
  Task EnableFoodPanel();
  Ref<GameObject> buyPanel;                // the object tagged "BuyPanel", found when created
  Ref<ItemInteractions> interactionRef;    // the look-at detection, found by type when created
};

}  // namespace fc
