/*
 * Follows the game from scene to scene in one in-memory engine: intro, logo, main menu and the
 * menu's buttons. Small inline scenes are registered under the names the behaviours ask for, so a
 * request by name finds one. A test opens a scene, triggers an operation or lets the clock run,
 * and then reads the current scene, the sounds played or the loading screen. The way out of the
 * intro depends on the store: without a saved music volume it leads to the privacy scene, with one
 * to the main menu.
 */
#include "engine/audio/AudioSource.h"
#include "game/services/LoadingScreen.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

constexpr const char* kIntro = R"({"name": "Intro", "objects": [
  {"name": "Intro", "components": {"SkipWithoutClick": {}}}]})";
constexpr const char* kLogo = R"({"name": "Logo", "objects": [{"name": "Logo", "components": {"LogoScene": {}}}]})";
constexpr const char* kMainMenu = R"({"name": "MainMenu", "objects": [
  {"name": "GameSetup", "tag": "GameSetup", "components": {"GameSetup": {}, "AudioSource": {"clip": "menu_music", "loop": true}}}]})";

class SceneFlowTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Register("Intro", kIntro);
    Register("Logo", kLogo);
    Register("MainMenu", kMainMenu);
    Register("PrivacyScene", R"({"name": "PrivacyScene", "objects": []})");
    Register("HouseScene", R"({"name": "HouseScene", "objects": []})");
  }
  // Opens a registered scene and runs its first frame, so its start callbacks are done before the
  // test goes on.
  void Start(const std::string& scene) {
    engine.LoadSceneNow(scene);
    Frames(1);
  }
};

TEST_F(SceneFlowTest, IntroSkippedOnAFirstLaunchLeadsToThePrivacyScene) {
  Start("Intro");
  Call("Intro", "SkipWithoutClick.ChangeSceneButton");
  Frames(1);
  EXPECT_EQ(engine.sceneName(), "PrivacyScene");
}

TEST_F(SceneFlowTest, IntroLeadsToTheMainMenuOnceTheSetUpHasRun) {
  Start("Intro");
  Call("Intro", "SkipWithoutClick.ChangeSceneButton");
  Frames(1);
  ASSERT_EQ(engine.sceneName(), "PrivacyScene");
  EXPECT_FALSE(store().HasKey(SaveKeys::MusicVolume));

  Start("MainMenu");  // the set-up object writes the first values
  ASSERT_TRUE(store().HasKey(SaveKeys::MusicVolume));

  Start("Intro");
  Call("Intro", "SkipWithoutClick.ChangeSceneButton");
  Frames(1);
  EXPECT_EQ(engine.sceneName(), "MainMenu");
}

TEST_F(SceneFlowTest, IntroMovesOnByItselfAfterItsFullLength) {
  Start("Intro");
  // With the frame from Start this ends at about 30.32 s and the next run at about 30.52 s, so the
  // change has to fall between the two.
  Run(30.3);
  EXPECT_EQ(engine.sceneName(), "Intro");
  Run(0.2);
  EXPECT_EQ(engine.sceneName(), "PrivacyScene");  // a first launch, even without a skip
}

TEST_F(SceneFlowTest, SkippingEndsTheIntroAtOnceAndItsTimerNeverFires) {
  // A saved volume marks a later launch without playing the main menu first.
  Write(store(), SaveKeys::MusicVolume, 0.5f);
  Start("Intro");
  Run(1);
  Call("Intro", "SkipWithoutClick.ChangeSceneButton");
  Frames(1);
  EXPECT_EQ(engine.sceneName(), "MainMenu");
  // Outlasts the intro's full length, so a timer left running would add a third scene to the list.
  Run(31);
  EXPECT_EQ(engine.scenesLoaded(), (std::vector<std::string>{"Intro", "MainMenu"}));
}

TEST_F(SceneFlowTest, LogoLeadsToTheMainMenuAfterTwoPointSixSeconds) {
  Start("Logo");
  // The two runs bracket 2.6 s: still the logo after about 2.52 s, gone by about 2.72 s.
  Run(2.5);
  EXPECT_EQ(engine.sceneName(), "Logo");
  Run(0.2);
  EXPECT_EQ(engine.sceneName(), "MainMenu");
}

TEST_F(SceneFlowTest, MenuButtonClicksAndLoadsTheSceneBehindTheBasicLoadingScreen) {
  Load(R"({"name": "Menu", "objects": [
    {"name": "Click", "tag": "ClickSound", "components": {"AudioSource": {"clip": "click"}}},
    {"name": "Menu", "components": {"ChoseScene": {}}}]})");
  Frames(1);
  Call("Menu", "ChoseScene.LoadScene", "HouseScene");
  // The click and the load request are checked before another frame runs, so the operation itself
  // must do both.
  const auto& played = AudioSystem::Of(engine).played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].clip, "click");
  EXPECT_EQ(played[0].object, "Click");
  LoadingScreen& loading = LoadingScreen::Of(engine);
  EXPECT_EQ(loading.styleName, "Basic");
  EXPECT_EQ(loading.loads(), (std::vector<std::string>{"HouseScene"}));
  FinishLoading();
  EXPECT_EQ(engine.sceneName(), "HouseScene");
}

// No object carries the ClickSound tag here, so the button has to work without one.
TEST_F(SceneFlowTest, MenuButtonWithoutAClickSoundStillLoads) {
  Load(R"({"name": "Menu", "objects": [{"name": "Menu", "components": {"ChoseScene": {}}}]})");
  Frames(1);
  Call("Menu", "ChoseScene.LoadScene", "HouseScene");
  FinishLoading();
  EXPECT_EQ(engine.sceneName(), "HouseScene");
}

TEST_F(SceneFlowTest, ComingSoonNoticeShowsForOnePointTwoSeconds) {
  Load(R"({"name": "Menu", "objects": [
    {"name": "Click", "components": {"AudioSource": {"clip": "click"}}},
    {"name": "Notice", "active": false},
    {"name": "Menu", "components": {"ComingSoonScript": {"comingSoonText": "Notice", "clickSound": "Click"}}}]})");
  Frames(1);
  // The lookup by path finds the notice although it is inactive, and the pointer is kept because
  // the scene doesn't change during the test.
  GameObject* notice = Object("Notice");
  Call("Menu", "ComingSoonScript.ComingSoon");
  EXPECT_TRUE(notice->activeSelf());
  EXPECT_EQ(AudioSystem::Of(engine).played().size(), 1u);
  Run(1.1);
  EXPECT_TRUE(notice->activeSelf());
  Run(0.2);
  EXPECT_FALSE(notice->activeSelf());
}

// A second press doesn't restart the notice's time. Coming at 0.6 s, it would keep the notice up
// until 1.8 s on its own, but the first press's sequence hides it at 1.2 s.
TEST_F(SceneFlowTest, ASecondComingSoonPressIsHiddenByTheFirstSequence) {
  Load(R"({"name": "Menu", "objects": [
    {"name": "Notice", "active": false},
    {"name": "Menu", "components": {"ComingSoonScript": {"comingSoonText": "Notice"}}}]})");
  Frames(1);
  GameObject* notice = Object("Notice");
  Call("Menu", "ComingSoonScript.ComingSoon");
  Run(0.6);
  Call("Menu", "ComingSoonScript.ComingSoon");
  Run(0.7);  // 1.3 s after the first press
  EXPECT_FALSE(notice->activeSelf());
}

}  // namespace
}  // namespace fc::gametest
