// The goods display: while a sellable item is carried ("HowManySalablePicked" 1) the crate on
// the player and the buyer's marker are shown; otherwise both are hidden.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace fc {

class SalableManager : public Component {
  FC_COMPONENT(SalableManager, Component)
 public:
  Ref<GameObject> crateOnPlayer;
  Ref<GameObject> sellPanel;
  Ref<GameObject> carMechanicObjective;
  Ref<AudioSource> clickSound;

  void Update() override;
  // Bound to the sell panel's button.
  void SellPanelAccept();
};

}  // namespace fc
