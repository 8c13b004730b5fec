// Shows an interstitial when the walking player enters this object's trigger volume, at most
// once every 20 seconds.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class TriggerAd : public Component {
  FC_COMPONENT(TriggerAd, Component)
 public:
  static constexpr float kPauseSeconds = 20;
  void OnTriggerEnter(Collider& other) override;
  // Shows an interstitial if one is ready; otherwise writes "Inter is Not Ready" to the log.
  void ShowInter();

 private:
  Task OneTimeWaiter();
  bool oneTime = true;
};

}  // namespace fc
