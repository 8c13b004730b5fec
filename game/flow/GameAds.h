// Advert requests bound to scene events: the banner, an interstitial, a rewarded advert that pays
// nothing.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class GameAds : public Component {
  FC_COMPONENT(GameAds, Component)
 public:
  void Awake() override;
  void ShowBanner();
  void ShowInter();     // only when one is ready
  void ShowRewarded();  // only when one is ready; no handler, nothing paid
};

}  // namespace fc
