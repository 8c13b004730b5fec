// The walking player's one use button. A click first lets the vehicle enter/exit service get the
// player into or out of a car, then acts on the tag of the thing the look-at ray reports: a door
// or hood opens or closes, shop food shows its price (or a refusal once two are at home), a snack
// is eaten, the bed, the club door and the cash machine offer what they offer, goods are picked
// up (refused while a load is carried), the shopping bag is delivered, goods are sold, and the
// city's home and shop doors ask whether to go there (the city screen's Home and Shop panels).
// The desktop key E presses it wherever it is on screen.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace fc {

class AtmManager;
class ItemInteractions;

class UIInteractionButton : public Component {
  FC_COMPONENT(UIInteractionButton, Component)
 public:
  static constexpr float kRefusalSeconds = 1;

  void Awake() override;
  void Start() override;
  void OnPointerClick(const PointerEvent& e) override;
  // Fills the price panel for the shop food looked at and shows it.
  void GetBuyPanel();

 private:
  // The actions of the tag table, in their order; each runs only on its tag.
  void UseThing(GameObject& thing);
  void Eat(GameObject& snack);
  void BuyPanelFor(GameObject& food);
  Task CantCarryMore();

  Ref<ItemInteractions> interactionReference;
  Ref<GameObject> buyPanel;
  Ref<GameObject> sellPanel;
  Ref<GameObject> youCantCarryMore;
  Ref<AtmManager> atmManager;
  Ref<AudioSource> biteSound;
};

}  // namespace fc
