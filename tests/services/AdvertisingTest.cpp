#include "game/services/Advertising.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/script/InputScriptPlayer.h"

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
  // The second call comes while the first advert is still showing, and it is counted too. One
  // close is then enough to end the showing.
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
  // Showing an unready advert does nothing and raises no error, so a caller learns of it from the
  // ready and showing states.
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
  // Initialize has not been called here; a rewarded advert shows without it.
  ads.ShowRewarded();
  EXPECT_TRUE(ads.rewardedShowing());
  EXPECT_TRUE(ads.Complete());
  // Handlers run in the order they subscribed, and the skipped handler hears nothing of a
  // completion.
  EXPECT_EQ(calls, (std::vector<std::string>{"a farecity rewarded", "b"}));
  // Complete ended the advert, so a second call finds none showing, returns false and calls
  // nobody.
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
  // The ids are declared before the handlers because the lambdas capture them by reference. Their
  // values are read only when Complete runs, by which time all four are assigned.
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
    // A handler added during the round waits for the next completion, so later is missing from the
    // first result.
    ads.SubscribeCompleted([&](const std::string&, const std::string&) { calls.push_back("later"); });
  });
  third = ads.SubscribeCompleted([&](const std::string&, const std::string&) { calls.push_back("third"); });
  ads.ShowRewarded();
  ads.Complete();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  // Three handlers subscribed and all were removed during the round; the one left is the handler
  // added meanwhile.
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
  // This is the only shared owner. The service must not keep it alive, or the handler would still
  // be called after the reset below.
  auto owner = std::make_shared<const int>(0);
  ads.SubscribeCompleted([&](const std::string&, const std::string&) { called++; }, owner);
  ads.ShowRewarded();
  ads.Complete();
  EXPECT_EQ(called, 1);
  owner.reset();
  ads.ShowRewarded();
  ads.Complete();
  EXPECT_EQ(called, 1);
  // The handler of the lost owner is also removed from the list, not merely passed over.
  EXPECT_EQ(ads.completedHandlers(), 0);
}

TEST(Advertising, ReportsWhatItShowed) {
  Engine engine;
  Advertising& ads = Advertising::Of(engine);
  ads.ShowBanner();
  ads.ShowRewarded();
  ads.SetReady(AdKind::Interstitial, false);
  // Report adds its part to the object it is given. Kinds that were not shown still appear, with a
  // count of 0.
  Json services = Json::object();
  ads.Report(services);
  EXPECT_EQ(services["ads"]["shown"], Json::parse(R"({"banner": 1, "interstitial": 0, "rewarded": 1})"));
  EXPECT_EQ(services["ads"]["ready"]["interstitial"], false);
  EXPECT_EQ(services["ads"]["initialized"], false);
}

// The "ad" line of input scripts, which this service registers.
struct ScriptRun {
  Engine engine;
  InputScriptPlayer& player = InputScriptPlayer::Of(engine);
  explicit ScriptRun(const std::string& script) {
    engine.LoadSceneNow(Json::parse(R"({"name": "Ads", "objects": []})"), "test");
    player.Play(InputScript::Parse(script, "s.txt"));
  }
  void frames(int n) {
    for (int i = 0; i < n; i++) engine.Frame(1.0 / 60);
  }
};

TEST(Advertising, InputScriptAdLinesDriveIt) {
  // The checks come after 1, 7, 19, 25 and 31 frames, which end at about 0.017, 0.117, 0.317,
  // 0.417 and 0.517 s, each just past the next line of the script.
  ScriptRun run("0 ad rewarded unready\n0.1 ad rewarded ready\n0.3 ad complete\n0.4 ad skip\n0.5 ad interstitial unready\n");
  Advertising& ads = Advertising::Of(run.engine);
  int completed = 0;
  ads.SubscribeCompleted([&](const std::string&, const std::string&) { completed++; });
  run.frames(1);
  EXPECT_FALSE(ads.IsRewardedReady());
  run.frames(6);
  EXPECT_TRUE(ads.IsRewardedReady());
  // The advert has to be shown after the line at 0.1 makes it ready and before the one at 0.3
  // completes it.
  ads.ShowRewarded();
  run.frames(12);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(ads.rewardedShowing());
  run.frames(6);
  // The line at 0.4 finds the advert already completed, so the skip fails and is logged, and the
  // line at 0.5 still plays.
  ASSERT_EQ(run.engine.log().lines().size(), 1u);
  EXPECT_EQ(run.engine.log().lines()[0], "Input script s.txt:4: ad skip: no rewarded advert is showing");
  run.frames(6);
  EXPECT_FALSE(ads.IsInterstitialReady());
}

TEST(Advertising, ABadAdLineNamesTheFileAndLine) {
  // No Engine is made in this test, so the ad verb must be known to Parse before any service
  // exists.
  auto errorOf = [](const std::string& text) -> std::string {
    try {
      InputScript::Parse(text, "script.txt");
    } catch (const InputScriptError& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(errorOf("1 ad rewarded maybe\n"), "script.txt:1: expected ready or unready, got 'maybe'");
  EXPECT_EQ(errorOf("1 ad video ready\n"),
            "script.txt:1: unknown advert event 'video' (interstitial, rewarded, banner, complete, skip, close)");
  EXPECT_EQ(errorOf("1 ad complete now\n"), "script.txt:1: expected \"TIME ad complete\"");
  EXPECT_EQ(errorOf("1 ad\n"),
            "script.txt:1: expected \"TIME ad interstitial|rewarded ready|unready\", \"TIME ad complete\" or \"TIME ad skip\"");
  // The skip line parses although no advert is showing, since that is checked only when the line
  // plays.
  EXPECT_EQ(errorOf("1 ad banner ready\n1.1 ad interstitial unready\n1.2 ad close\n1.3 ad skip\n"), "");
}

// Every script player makes the service, so that the report always has its part.
TEST(Advertising, AScriptPlayerMakesTheService) {
  Engine engine;
  // findModule only looks and gives null when the module has not been made, so it can show that
  // the player makes it.
  EXPECT_EQ(engine.findModule<Advertising>(), nullptr);
  InputScriptPlayer::Of(engine);
  EXPECT_NE(engine.findModule<Advertising>(), nullptr);
}

}  // namespace
}  // namespace fc
