#include "game/services/Advertising.h"

#include <gtest/gtest.h>

#include <memory>

namespace fc {
namespace {

TEST(Advertising, InitialisesOnceAskedAndCountsWhatItShows) {
  Engine engine;
  Advertising& ads = Advertising::Of(engine);
  EXPECT_FALSE(ads.IsInitialized());
  ads.Initialize();
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_EQ(ads.initializeCalls(), 1);
  ads.ShowBanner();
  EXPECT_TRUE(ads.bannerShowing());
  ads.ShowInterstitial();
  ads.ShowInterstitial();
  ads.ShowRewarded();
  EXPECT_EQ(ads.shown(AdKind::Banner), 1);
  EXPECT_EQ(ads.shown(AdKind::Interstitial), 2);
  EXPECT_EQ(ads.shown(AdKind::Rewarded), 1);
  EXPECT_TRUE(ads.interstitialShowing());
  ads.CloseInterstitial();
  EXPECT_FALSE(ads.interstitialShowing());
}

TEST(Advertising, EveryKindStartsReadyAndAnUnreadyAdvertIsNotShown) {
  Engine engine;
  Advertising& ads = Advertising::Of(engine);
  EXPECT_TRUE(ads.IsInterstitialReady());
  EXPECT_TRUE(ads.IsRewardedReady());
  EXPECT_TRUE(ads.IsReady(AdKind::Banner));
  ads.SetReady(AdKind::Rewarded, false);
  ads.SetReady(AdKind::Interstitial, false);
  EXPECT_FALSE(ads.IsRewardedReady());
  ads.ShowRewarded();
  ads.ShowInterstitial();
  EXPECT_FALSE(ads.rewardedShowing());
  EXPECT_EQ(ads.shown(AdKind::Rewarded), 0);
  EXPECT_EQ(ads.shown(AdKind::Interstitial), 0);
}

TEST(Advertising, CompletionReachesEveryHandlerAtOnceAndOnlyOnce) {
  Engine engine;
  Advertising& ads = Advertising::Of(engine);
  std::vector<std::string> calls;
  ads.SubscribeCompleted([&](const std::string& network, const std::string& placement) {
    calls.push_back("a " + network + " " + placement);
  });
  ads.SubscribeCompleted([&](const std::string&, const std::string&) { calls.push_back("b"); });
  ads.SubscribeSkipped([&](const std::string&, const std::string&) { calls.push_back("skipped"); });
  EXPECT_FALSE(ads.Complete());  // nothing showing
  ads.ShowRewarded();
  EXPECT_TRUE(ads.rewardedShowing());
  EXPECT_TRUE(ads.Complete());
  EXPECT_EQ(calls, (std::vector<std::string>{"a farecity rewarded", "b"}));
  EXPECT_FALSE(ads.Complete());
  EXPECT_EQ(calls.size(), 2u);
  ads.ShowRewarded();
  EXPECT_TRUE(ads.Skip());
  EXPECT_EQ(calls.back(), "skipped");
}

TEST(Advertising, HandlersMayUnsubscribeThemselvesAndOthersWhileCalled) {
  Engine engine;
  Advertising& ads = Advertising::Of(engine);
  std::vector<std::string> calls;
  Advertising::HandlerId first = 0, second = 0, third = 0, skipped = 0;
  // Like the cash machine: the first removes both of its subscriptions.
  first = ads.SubscribeCompleted([&](const std::string&, const std::string&) {
    calls.push_back("first");
    ads.UnsubscribeCompleted(first);
    ads.UnsubscribeSkipped(skipped);
  });
  skipped = ads.SubscribeSkipped([&](const std::string&, const std::string&) { calls.push_back("first skipped"); });
  second = ads.SubscribeCompleted([&](const std::string&, const std::string&) {
    calls.push_back("second");
    ads.UnsubscribeCompleted(second);
    ads.UnsubscribeCompleted(third);  // before its turn: not called
    ads.SubscribeCompleted([&](const std::string&, const std::string&) { calls.push_back("later"); });
  });
  third = ads.SubscribeCompleted([&](const std::string&, const std::string&) { calls.push_back("third"); });
  ads.ShowRewarded();
  ads.Complete();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(ads.completedHandlers(), 1);
  EXPECT_EQ(ads.skippedHandlers(), 0);
  ads.ShowRewarded();
  ads.Complete();
  EXPECT_EQ(calls.back(), "later");
}

TEST(Advertising, AHandlerWhoseOwnerIsGoneIsDropped) {
  Engine engine;
  Advertising& ads = Advertising::Of(engine);
  int called = 0;
  auto owner = std::make_shared<const int>(0);
  ads.SubscribeCompleted([&](const std::string&, const std::string&) { called++; }, owner);
  ads.ShowRewarded();
  ads.Complete();
  EXPECT_EQ(called, 1);
  owner.reset();
  ads.ShowRewarded();
  ads.Complete();
  EXPECT_EQ(called, 1);
  EXPECT_EQ(ads.completedHandlers(), 0);
}

TEST(Advertising, ReportsWhatItShowed) {
  Engine engine;
  Advertising& ads = Advertising::Of(engine);
  ads.ShowBanner();
  ads.ShowRewarded();
  ads.SetReady(AdKind::Interstitial, false);
  Json services = Json::object();
  ads.Report(services);
  EXPECT_EQ(services["ads"]["shown"], Json::parse(R"({"banner": 1, "interstitial": 0, "rewarded": 1})"));
  EXPECT_EQ(services["ads"]["ready"]["interstitial"], false);
  EXPECT_EQ(services["ads"]["initialized"], false);
}

}  // namespace
}  // namespace fc
