#include "game/services/LoadingScreen.h"

#include <gtest/gtest.h>

namespace fc {
namespace {

constexpr double kFrame = 1.0 / 60;

Json Named(const std::string& name) {
  return Json::parse(R"({"name": ")" + name + R"(", "objects": [{"name": "In)" + name + R"("}]})");
}

TEST(LoadingScreen, ShowsItsScreenForAFewFramesThenLoadsTheScene) {
  Engine engine;
  engine.RegisterScene("MainMenu", Named("MainMenu"));
  engine.RegisterScene("HouseScene", Named("HouseScene"));
  engine.LoadSceneNow("MainMenu");
  LoadingScreen& loading = LoadingScreen::Of(engine);
  loading.styleName = "Basic";
  loading.LoadScene("HouseScene");
  EXPECT_TRUE(loading.loading());
  EXPECT_EQ(loading.loadingScene(), "HouseScene");
  EXPECT_EQ(loading.loadingStyle(), "Basic");
  EXPECT_FLOAT_EQ(loading.progress(), 0);
  std::vector<float> progress;
  for (int i = 0; i < LoadingScreen::kFramesShown; i++) {
    EXPECT_EQ(engine.sceneName(), "MainMenu");
    engine.Frame(kFrame);
    progress.push_back(loading.progress());
  }
  EXPECT_FALSE(loading.loading());
  EXPECT_FLOAT_EQ(progress.back(), 1);
  EXPECT_LT(progress.front(), progress.back());
  engine.Frame(kFrame);
  EXPECT_EQ(engine.sceneName(), "HouseScene");
  EXPECT_NE(engine.FindActiveByName("InHouseScene"), nullptr);
  EXPECT_EQ(engine.FindActiveByName("InMainMenu"), nullptr);
  EXPECT_EQ(loading.loads(), (std::vector<std::string>{"HouseScene"}));
  EXPECT_EQ(engine.scenesLoaded(), (std::vector<std::string>{"MainMenu", "HouseScene"}));
}

TEST(LoadingScreen, ARequestDuringALoadIsIgnored) {
  Engine engine;
  engine.RegisterScene("A", Named("A"));
  engine.RegisterScene("B", Named("B"));
  engine.LoadSceneNow("A");
  LoadingScreen& loading = LoadingScreen::Of(engine);
  loading.LoadScene("B");
  loading.LoadScene("A");
  for (int i = 0; i < 10; i++) engine.Frame(kFrame);
  EXPECT_EQ(engine.sceneName(), "B");
  EXPECT_EQ(loading.loads(), (std::vector<std::string>{"B"}));
  loading.LoadScene("A");  // once done, the next load runs
  for (int i = 0; i < 10; i++) engine.Frame(kFrame);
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
  EXPECT_EQ(services["loading"]["loads"], Json::array({"A"}));
  EXPECT_EQ(services["loading"]["loading"], "A");
}

}  // namespace
}  // namespace fc
