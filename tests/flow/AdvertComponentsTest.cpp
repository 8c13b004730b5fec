/*
 * Drives the advert components in small JSON scenes and reads the outcome from the engine's
 * Advertising service, which counts the adverts shown by kind. Trigger contacts are sent straight
 * to the component, so nothing has to move into the zone, and waiting times pass with Run.
 * SetReady decides beforehand whether an advert of a kind can be shown.
 */
#include "engine/physics/Colliders.h"
#include "game/flow/GameAds.h"
#include "game/flow/TriggerAd.h"
#include "game/services/Advertising.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

class AdvertComponentsTest : public GameTest {
 protected:
  Advertising& ads() { return Advertising::Of(engine); }
  int interstitials() { return ads().shown(AdKind::Interstitial); }
};

// The zone reaches 2 units from the origin and the three bodies stand 50 units off, so the only
// contacts are those the tests send.
constexpr const char* kTriggerScene = R"({"name": "S", "objects": [
  {"name": "AdZone", "components": {"TriggerAd": {}, "BoxCollider": {"isTrigger": true, "size": [4, 4, 4]}}},
  {"name": "Player", "tag": "FpsPlayer", "position": [0, 0, 50], "components": {"CapsuleCollider": {}}},
  {"name": "Body", "tag": "PlayerBody", "position": [10, 0, 50], "components": {"CapsuleCollider": {}}},
  {"name": "Car", "tag": "Player", "position": [20, 0, 50], "components": {"BoxCollider": {}}}]})";

TEST_F(AdvertComponentsTest, TriggerShowsAnInterstitialAtMostOnceInTwentySeconds) {
  Load(kTriggerScene);
  Frames(1);
  auto* zone = Get<TriggerAd>("AdZone");
  auto* player = Get<Collider>("Player");
  engine.SendTriggerEnter(*zone, *player);
  EXPECT_EQ(interstitials(), 1);
  // The contact at 19.9 s is refused and must not restart the wait: the next one comes 20.1 s
  // after the first and has to succeed, with the other accepted tag.
  Run(19.9);
  engine.SendTriggerEnter(*zone, *player);
  EXPECT_EQ(interstitials(), 1);
  Run(0.2);
  engine.SendTriggerEnter(*zone, *Get<Collider>("Body"));
  EXPECT_EQ(interstitials(), 2);
}

TEST_F(AdvertComponentsTest, TriggerIgnoresOtherObjects) {
  Load(kTriggerScene);
  Frames(1);
  engine.SendTriggerEnter(*Get<TriggerAd>("AdZone"), *Get<Collider>("Car"));
  EXPECT_EQ(interstitials(), 0);
  // ... and stays ready for the player.
  engine.SendTriggerEnter(*Get<TriggerAd>("AdZone"), *Get<Collider>("Player"));
  EXPECT_EQ(interstitials(), 1);
}

TEST_F(AdvertComponentsTest, TriggerWithoutAReadyInterstitialLogsAndWaitsAllTheSame) {
  Load(kTriggerScene);
  Frames(1);
  ads().SetReady(AdKind::Interstitial, false);
  auto* zone = Get<TriggerAd>("AdZone");
  engine.SendTriggerEnter(*zone, *Get<Collider>("Player"));
  EXPECT_EQ(interstitials(), 0);
  EXPECT_TRUE(Logged("Inter is Not Ready"));
  // Ready again at once, so the refusal below can only come from the wait that the failed attempt
  // started.
  ads().SetReady(AdKind::Interstitial, true);
  engine.SendTriggerEnter(*zone, *Get<Collider>("Player"));
  EXPECT_EQ(interstitials(), 0);  // within the 20 s
  Run(20.1);
  engine.SendTriggerEnter(*zone, *Get<Collider>("Player"));
  EXPECT_EQ(interstitials(), 1);
}

TEST_F(AdvertComponentsTest, GameAdsInitialisesAndShowsOnlyWhatIsReady) {
  Load(R"({"name": "S", "objects": [{"name": "Ads", "components": {"GameAds": {}}}]})");
  // Checked before a frame has run: loading the scene is enough to initialise the adverts.
  EXPECT_TRUE(ads().IsInitialized());
  Frames(1);
  Call("Ads", "GameAds.ShowBanner");
  EXPECT_EQ(ads().shown(AdKind::Banner), 1);
  Call("Ads", "GameAds.ShowInter");
  EXPECT_EQ(interstitials(), 1);
  ads().SetReady(AdKind::Interstitial, false);
  Call("Ads", "GameAds.ShowInter");
  EXPECT_EQ(interstitials(), 1);
  EXPECT_FALSE(Logged("Inter is Not Ready"));
}

TEST_F(AdvertComponentsTest, GameAdsRewardedAdvertPaysNothing) {
  Load(R"({"name": "S", "objects": [{"name": "Ads", "components": {"GameAds": {}}}]})");
  Frames(1);
  Write(store(), SaveKeys::Money, 10.0f);
  Call("Ads", "GameAds.ShowRewarded");
  EXPECT_EQ(ads().shown(AdKind::Rewarded), 1);
  // Showing the advert leaves no completion handler behind, so Complete has nothing to call and
  // the balance stays at 10.
  EXPECT_EQ(ads().completedHandlers(), 0);
  ads().Complete();
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Money), 10.0f);
  ads().SetReady(AdKind::Rewarded, false);
  Call("Ads", "GameAds.ShowRewarded");
  EXPECT_EQ(ads().shown(AdKind::Rewarded), 1);
}

}  // namespace
}  // namespace fc::gametest
