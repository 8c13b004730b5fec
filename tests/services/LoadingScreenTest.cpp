/*
 * Checks the timed loading screen that stands between a request for a scene and the scene's
 * arrival. Small in-memory scenes are registered with an engine, LoadScene starts the wait, and
 * frames of chosen lengths move its progress on. The running scene stays until the wait is over,
 * and the swap is seen after that. Other cases cover long frames, requests made during a load,
 * unknown names, titles and the report.
 */
#include "game/services/LoadingScreen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/flow/GameTest.h"

namespace fc {
namespace {

constexpr double kFrame = 1.0 / 60;

// The scene's only object is named after it, "InB" for "B", so finding that object tells which
// scene's contents are live.
Json Named(const std::string& name) {
  return Json::parse(R"({"name": ")" + name + R"(", "objects": [{"name": "In)" + name + R"("}]})");
}

// Scene "A" running, "B" there to load.
struct LoadingScreenOfTwoScenes : ::testing::Test {
  // Runs after both members below are set up; engine is declared first because loading is obtained
  // from it.
  LoadingScreenOfTwoScenes() {
    engine.RegisterScene("A", Named("A"));
    engine.RegisterScene("B", Named("B"));
    engine.LoadSceneNow("A");
  }
  Engine engine;
  LoadingScreen& loading = LoadingScreen::Of(engine);
};

TEST(LoadingScreen, ShowsItsScreenForHalfASecondOfRealTimeThenLoadsTheScene) {
  Engine engine;
  engine.RegisterScene("MainMenu", Named("MainMenu"));
  engine.RegisterScene("HouseScene", Named("HouseScene"));
  engine.LoadSceneNow("MainMenu");
  // Game time stopped (a pause, the death screen's crawl) does not hold the load up.
  engine.time().timeScale = 0;
  LoadingScreen& loading = LoadingScreen::Of(engine);
  loading.styleName = "Basic";
  loading.LoadScene("HouseScene");
  EXPECT_TRUE(loading.loading());
  EXPECT_EQ(loading.loadingScene(), "HouseScene");
  EXPECT_EQ(loading.loadingTitle(), "Home");
  EXPECT_EQ(loading.loadingStyle(), "Basic");
  EXPECT_FLOAT_EQ(loading.progress(), 0);
  std::vector<float> progress;
  // The cap of 100 frames turns a load that never ends into a failed count instead of a hang.
  while (loading.loading() && progress.size() < 100) {
    // Checked before each frame, so swapping the scene while the screen still shows would fail.
    EXPECT_EQ(engine.sceneName(), "MainMenu");
    engine.Frame(kFrame);
    progress.push_back(loading.progress());
  }
  EXPECT_EQ(progress.size(), 30u);  // half a second of 60 frames a second
  EXPECT_FLOAT_EQ(progress.back(), 1);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_LT(progress.front(), 0.1f);
  // loading() turns false one frame before the new scene is checked, so this frame is needed for
  // the swap to be seen.
  engine.Frame(kFrame);
  EXPECT_EQ(engine.sceneName(), "HouseScene");
  EXPECT_NE(engine.FindActiveByName("InHouseScene"), nullptr);
  EXPECT_EQ(engine.FindActiveByName("InMainMenu"), nullptr);
  EXPECT_EQ(loading.loads(), (std::vector<std::string>{"HouseScene"}));
  EXPECT_EQ(engine.scenesLoaded(), (std::vector<std::string>{"MainMenu", "HouseScene"}));
}

TEST_F(LoadingScreenOfTwoScenes, ASlowFrameCountsAsAThirdOfASecondAtMost) {
  loading.LoadScene("B");
  // The 2 s frame counts as 1/3 s, short of the 1/2 s needed. The next frame's 10/60 = 1/6 s
  // brings the total to exactly 1/2 s and ends the wait.
  engine.Frame(2.0);  // a hitch: the screen stays for the next frame too
  EXPECT_TRUE(loading.loading());
  engine.Frame(kFrame * 10);
  EXPECT_FALSE(loading.loading());
}

TEST(LoadingScreen, TitlesArePlayerFacing) {
  const std::pair<const char*, const char*> cases[] = {
      {"HouseScene", "Home"}, {"ShopScene", "Shop"}, {"GameScene", "City"}, {"WorkScene", "Downtown"},
      {"CarDealer", "Car Dealer"}, {"MainMenu", "Main Menu"}, {"SomethingNew", ""}};
  for (const auto& [scene, title] : cases) EXPECT_EQ(LoadingScreen::TitleOf(scene), title) << scene;
}

TEST_F(LoadingScreenOfTwoScenes, ARequestDuringALoadIsIgnored) {
  loading.LoadScene("B");
  // Asks for the scene already running, so if it replaced the first request the name would stay
  // "A".
  loading.LoadScene("A");
  gametest::FinishLoading(engine, kFrame);
  EXPECT_EQ(engine.sceneName(), "B");
  EXPECT_EQ(loading.loads(), (std::vector<std::string>{"B"}));
  loading.LoadScene("A");  // once done, the next load runs
  gametest::FinishLoading(engine, kFrame);
  EXPECT_EQ(engine.sceneName(), "A");
  EXPECT_EQ(loading.loads(), (std::vector<std::string>{"B", "A"}));
}

TEST(LoadingScreen, AnUnknownSceneWritesALogLineAndShowsNothing) {
  Engine engine;
  engine.RegisterScene("A", Named("A"));
  engine.LoadSceneNow("A");
  LoadingScreen& loading = LoadingScreen::Of(engine);
  loading.LoadScene("Nowhere");
  EXPECT_FALSE(loading.loading());
  EXPECT_TRUE(loading.loads().empty());
  // Exactly one line, so neither the setup nor a repeated message may write to the log.
  ASSERT_EQ(engine.log().lines().size(), 1u);
  EXPECT_EQ(engine.log().lines()[0], "Scene \"Nowhere\" couldn't be loaded: no scene of that name");
}

TEST(LoadingScreen, ReportsItsLoads) {
  Engine engine;
  engine.RegisterScene("A", Named("A"));
  engine.LoadSceneNow("A");
  LoadingScreen& loading = LoadingScreen::Of(engine);
  loading.LoadScene("A");
  Json services = Json::object();
  loading.Report(services);
  // No frame has been run, so a load is listed from the moment it is requested and not when it
  // finishes.
  EXPECT_EQ(services["loading"]["loads"], Json::array({"A"}));
  EXPECT_EQ(services["loading"]["loading"], "A");
}

}  // namespace
}  // namespace fc
