// The game's own opening scenes, played by the built binary: first launch through the privacy
// scene and the logo to the main menu, the intro's choice once the set-up has run, and a menu
// button to the home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/flow/FarecityRun.h"

namespace fc::gametest {
namespace {

using Names = std::vector<std::string>;

class SceneFilesRunTest : public ::testing::Test {
 protected:
  // Plays a registered scene with an input script, on this test's store.
  FarecityRun Play(const std::string& scene, const std::string& input, int frames) {
    return RunFarecity("--headless --scene " + scene + " --input " + folder.Write("input.txt", input) +
                       " --frames " + std::to_string(frames) + " --store " + folder.Path("store.db") +
                       " --report -");
  }
  static int Count(const nlohmann::json& report, const std::string& component) {
    int n = 0;
    for (const auto& o : report["objects"]) n += o["components"].contains(component);
    return n;
  }
  TempFolder folder{"scene-files"};
};

TEST_F(SceneFilesRunTest, FirstLaunchGoesThroughThePrivacySceneAndTheLogoToTheMainMenu) {
  FarecityRun intro = Play("Intro", "0.5 click Canvas/SkipButton\n", 60);
  ASSERT_EQ(intro.status, 0) << intro.error;
  EXPECT_EQ(intro.report["scenesLoaded"], (Names{"Intro", "PrivacyScene"}));
  EXPECT_FALSE(intro.report["store"].contains("MusicVolume"));

  FarecityRun privacy = Play("PrivacyScene", "0.5 click Canvas/Panel/AcceptButton\n", 300);
  ASSERT_EQ(privacy.status, 0) << privacy.error;
  EXPECT_EQ(privacy.report["services"]["loading"]["loads"], (Names{"Logo"}));
  EXPECT_EQ(privacy.report["scenesLoaded"], (Names{"PrivacyScene", "Logo", "MainMenu"}));
  const auto& store = privacy.report["store"];
  EXPECT_FLOAT_EQ(store["MusicVolume"]["value"].get<float>(), 0.7f);
  EXPECT_FLOAT_EQ(store["Money"]["value"].get<float>(), 50);
  EXPECT_EQ(store["Graphics"]["value"], 1);

  FarecityRun again = Play("Intro", "0.5 click Canvas/SkipButton\n", 60);
  ASSERT_EQ(again.status, 0) << again.error;
  EXPECT_EQ(again.report["scenesLoaded"], (Names{"Intro", "MainMenu"}));
}

TEST_F(SceneFilesRunTest, HomeButtonLeadsToTheHomeWithTheMusicPlayingOnce) {
  FarecityRun run = Play("MainMenu", "0.5 click Canvas/HomeButton\n", 120);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.report["scene"], "HouseScene");
  EXPECT_EQ(run.report["services"]["loading"]["loads"], (Names{"HouseScene"}));
  // The home's day-night cycle removes the set-up object as it starts, as the city's does.
  EXPECT_EQ(Count(run.report, "GameSetup"), 0);
  EXPECT_EQ(Count(run.report, "DayNightCycle"), 1);
  int music = 0, clicks = 0;
  for (const auto& s : run.report["sounds"]) {
    music += s["clip"] == "menu_music";
    clicks += s["clip"] == "click";
  }
  EXPECT_EQ(music, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(run.report["store"]["HowMany3"]["value"], 0);
  EXPECT_FLOAT_EQ(run.report["store"]["Hunger"]["value"].get<float>(), 100);
}

TEST_F(SceneFilesRunTest, ComingSoonNoticeShowsAndHides) {
  FarecityRun shown = Play("MainMenu", "0.5 click Canvas/OnlineButton\n", 90);
  ASSERT_EQ(shown.status, 0) << shown.error;
  FarecityRun hidden = Play("MainMenu", "0.5 click Canvas/OnlineButton\n", 120);
  ASSERT_EQ(hidden.status, 0) << hidden.error;
  auto active = [](const nlohmann::json& report) {
    for (const auto& o : report["objects"])
      if (o["path"] == "Canvas/ComingSoonText") return o["active"].get<bool>();
    return false;
  };
  EXPECT_TRUE(active(shown.report));    // 1.0 s after the press
  EXPECT_FALSE(active(hidden.report));  // 1.5 s after it
}

}  // namespace
}  // namespace fc::gametest
