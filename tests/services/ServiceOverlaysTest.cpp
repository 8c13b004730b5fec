// The screens the services put over the game, as the window shows them: the advert overlay's
// buttons and the loading screen, each taking the pointers while it shows.
#include <gtest/gtest.h>

#include "game/services/AdvertOverlay.h"
#include "game/services/Advertising.h"
#include "game/services/LoadingScreen.h"
#include "game/services/LoadingScreenOverlay.h"
#include "tests/flow/GameTest.h"

namespace fc {
namespace {

// Takes the inside of the objects array as JSON text, so several objects need commas between them
// and an empty string gives an empty scene.
Json Scene(const std::string& objects) { return Json::parse(R"({"name": "Overlays", "objects": [)" + objects + "]}"); }

// A rewarded advert plays out its seconds of real time, a frame at a time (paused game or not),
// and then pays; its countdown is no button; Skip ends it at once without the reward.
TEST(AdvertOverlay, TheRewardedAdvertPaysAfterItsCountdownOrIsSkipped) {
  Engine engine;
  Advertising& ads = Advertising::Of(engine);
  AdvertOverlay overlay(engine);
  const Vec2 screen{1280, 720};
  const auto layout = AdvertOverlay::LayoutFor(screen);
  int completed = 0, skipped = 0;
  ads.SubscribeCompleted([&](const std::string&, const std::string&) { completed++; });
  ads.SubscribeSkipped([&](const std::string&, const std::string&) { skipped++; });
  EXPECT_FALSE(overlay.modal());
  EXPECT_FALSE(overlay.PointerDown(screen, layout.skip.center()));  // nothing showing
  EXPECT_GE(ads.rewardedSeconds, 15);
  EXPECT_LE(ads.rewardedSeconds, 30);

  ads.rewardedSeconds = 2;
  ads.ShowRewarded();
  EXPECT_TRUE(overlay.modal());
  EXPECT_EQ(overlay.ButtonAt(screen, layout.countdown.center()), AdvertOverlay::Action::None);
  EXPECT_EQ(overlay.ButtonAt(screen, layout.skip.center()), AdvertOverlay::Action::Skip);
  // A tap on the countdown or beside the panel: taken, and nothing happens.
  EXPECT_TRUE(overlay.PointerDown(screen, layout.countdown.center()));
  overlay.PointerUp(screen, layout.countdown.center());
  engine.time().timeScale = 0;  // the death screen's pause does not hold the advert
  for (int i = 0; i < 110; i++) engine.Frame(1.0 / 60);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(ads.rewardedShowing());
  EXPECT_GT(ads.rewardedLeft(), 0);
  for (int i = 0; i < 20; i++) engine.Frame(1.0 / 60);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(ads.rewardedShowing());

  ads.ShowRewarded();
  overlay.PointerDown(screen, layout.skip.center());
  overlay.PointerUp(screen, layout.skip.center());
  EXPECT_EQ(skipped, 1);
  for (int i = 0; i < 200; i++) engine.Frame(1.0 / 60);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(overlay.modal());
}

TEST(AdvertOverlay, AnInterstitialClosesAndABannerTakesNoPointer) {
  Engine engine;
  Advertising& ads = Advertising::Of(engine);
  AdvertOverlay overlay(engine);
  const Vec2 screen{800, 600};
  const auto layout = AdvertOverlay::LayoutFor(screen);
  ads.ShowBanner();
  EXPECT_FALSE(overlay.modal());
  EXPECT_EQ(overlay.ButtonAt(screen, layout.banner.center()), AdvertOverlay::Action::None);
  ads.ShowInterstitial();
  ASSERT_TRUE(ads.interstitialShowing());
  EXPECT_TRUE(overlay.modal());
  EXPECT_EQ(overlay.ButtonAt(screen, layout.countdown.center()), AdvertOverlay::Action::None);
  EXPECT_EQ(overlay.ButtonAt(screen, layout.close.center()), AdvertOverlay::Action::Close);
  EXPECT_TRUE(overlay.Run(AdvertOverlay::Action::Close));
  EXPECT_FALSE(ads.interstitialShowing());
  EXPECT_FALSE(overlay.Run(AdvertOverlay::Action::Close));
}

TEST(LoadingScreenOverlay, TakesThePointerWhileTheSceneLoads) {
  Engine engine;
  engine.RegisterScene("Next", Scene(R"({"name": "A"})"));
  engine.LoadSceneNow(Scene(R"({"name": "B"})"), "test");
  LoadingScreenOverlay overlay(engine);
  // Taken before any load as the baseline: the same point is refused now and taken once LoadScene
  // has been called.
  EXPECT_FALSE(overlay.PointerDown({1280, 720}, {5, 5}));
  LoadingScreen::Of(engine).LoadScene("Next");
  EXPECT_TRUE(overlay.modal());
  EXPECT_TRUE(overlay.PointerDown({1280, 720}, {5, 5}));
  // Runs frames of 1/60 s until the load is through, after which the overlay must let go of the
  // pointer.
  gametest::FinishLoading(engine, 1.0 / 60);
  EXPECT_EQ(engine.sceneName(), "Next");
  EXPECT_FALSE(overlay.modal());
}

}  // namespace
}  // namespace fc
