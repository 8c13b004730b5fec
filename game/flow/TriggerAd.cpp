/*
 * Requests an interstitial when the player's collider enters the trigger, then ignores further
 * entries for kPauseSeconds. The pause starts even when no advert was ready; calling ShowInter
 * directly neither checks nor starts it.
 */
#include "game/flow/TriggerAd.h"

#include "engine/physics/Colliders.h"
#include "game/services/Advertising.h"

namespace fc {

void TriggerAd::Bind(ClassBuilder<TriggerAd>& c) {
  c.readOnly("oneTime", &TriggerAd::oneTime);
  c.op("ShowInter", &TriggerAd::ShowInter);
}

void TriggerAd::OnTriggerEnter(Collider& other) {
  const GameObject& o = other.gameObject();
  if ((o.CompareTag("FpsPlayer") || o.CompareTag("PlayerBody")) && oneTime) {
    oneTime = false;
    StartCoroutine(OneTimeWaiter());
    ShowInter();
  }
}

Task TriggerAd::OneTimeWaiter() {
  co_await WaitForSeconds{kPauseSeconds};
  oneTime = true;
}

void TriggerAd::ShowInter() {
  if (!Advertising::Of(engine()).ShowInterstitialIfReady()) Log("Inter is Not Ready");
}

}  // namespace fc
