/*
 * Passes scene events on to the engine's shared Advertising service, which Awake initializes
 * unless that has been done already.
 */
#include "game/flow/GameAds.h"

#include "game/services/Advertising.h"

namespace fc {

void GameAds::Bind(ClassBuilder<GameAds>& c) {
  c.op("ShowBanner", &GameAds::ShowBanner);
  c.op("ShowInter", &GameAds::ShowInter);
  c.op("ShowRewarded", &GameAds::ShowRewarded);
}

void GameAds::Awake() {
  Advertising& ads = Advertising::Of(engine());
  if (!ads.IsInitialized()) ads.Initialize();
}

void GameAds::ShowBanner() { Advertising::Of(engine()).ShowBanner(); }

void GameAds::ShowInter() { Advertising::Of(engine()).ShowInterstitialIfReady(); }

// The result of the request is not reported: with no rewarded advert ready, the press does
// nothing.
void GameAds::ShowRewarded() {
  Advertising& ads = Advertising::Of(engine());
  if (ads.IsRewardedReady()) ads.ShowRewarded();
}

}  // namespace fc
