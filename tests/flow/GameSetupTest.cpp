/*
 * Checks the start-up objects that outlive their scene: the menu's set-up object with its music,
 * and the game manager. Scenes are registered by name and entered again, so that each entry brings
 * a copy which must give way to the survivor. The tests follow the static instance handles, the
 * number of objects left, the music and the saved values, and the last ones cover the target frame
 * rate and the job flags.
 */
#include "engine/audio/AudioSource.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSetup.h"
#include "game/flow/SaveScript.h"
#include "game/services/Advertising.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

constexpr const char* kMainMenu = R"({"name": "MainMenu", "objects": [
  {"name": "GameSetup", "tag": "GameSetup",
   "components": {"GameSetup": {}, "AudioSource": {"clip": "menu_music", "loop": true}}}]})";

class GameSetupTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Register("MainMenu", kMainMenu);
    Register("Other", R"({"name": "Other", "objects": [{"name": "Thing"}]})");
  }
  void Enter(const std::string& scene) {
    engine.LoadScene(scene);
    Frames(2);  // the switch, then a frame after the copy has gone
  }
  int MusicStarts() { return Played("menu_music"); }
  // Counts the sources playing now, while MusicStarts counts every start so far: a copy that began
  // to play and then went would show only there.
  int MusicPlaying() {
    int n = 0;
    for (AudioSource* s : engine.FindObjectsOfType<AudioSource>()) n += s->clip == "menu_music" && s->isPlaying();
    return n;
  }
};

TEST_F(GameSetupTest, FirstRunWritesTheFirstValuesAndAppliesNeither) {
  // A level other than the stored first value of 1, so that applying it by mistake would show.
  engine.time().qualityLevel = 4;
  engine.LoadSceneNow("MainMenu");
  Frames(1);
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::MusicVolume), 0.7f);
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Money), 50.0f);
  EXPECT_EQ(Read(store(), SaveKeys::Graphics), 1);
  EXPECT_EQ(engine.time().qualityLevel, 4);  // applied at the next start-up
  // The volume follows on the frame step.
  EXPECT_FLOAT_EQ(Get<AudioSource>("GameSetup")->volume, 0.7f);
}

TEST_F(GameSetupTest, LaterStartUpAppliesTheStoredVolumeAndQuality) {
  Write(store(), SaveKeys::MusicVolume, 0.25f);
  Write(store(), SaveKeys::Graphics, 3);
  engine.LoadSceneNow("MainMenu");
  Frames(1);
  EXPECT_EQ(engine.time().qualityLevel, 3);
  EXPECT_FLOAT_EQ(Get<AudioSource>("GameSetup")->volume, 0.25f);
  // An unset balance reads as 0. A first run would have written 50, so the stored settings have
  // kept the first values from being written.
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Money), 0.0f);  // nothing written
}

TEST_F(GameSetupTest, MusicFollowsTheStoredVolumeEveryFrame) {
  engine.LoadSceneNow("MainMenu");
  Frames(1);
  auto* music = Get<AudioSource>("GameSetup");
  Write(store(), SaveKeys::MusicVolume, 0.3f);
  Frames(1);
  EXPECT_FLOAT_EQ(music->volume, 0.3f);
  store().DeleteAll();  // the death screen's erase
  Frames(1);
  // The erased volume reads as 0 and the music falls silent; the surviving object does not write
  // the first values again by itself.
  EXPECT_FLOAT_EQ(music->volume, 0.0f);
}

TEST_F(GameSetupTest, SceneLoadedTwiceKeepsOneMusicPlayer) {
  engine.LoadSceneNow("MainMenu");
  Frames(1);
  GameObject* first = GameSetup::instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->survivesSceneLoads());
  EXPECT_EQ(MusicPlaying(), 1);

  Enter("MainMenu");
  EXPECT_EQ(GameSetup::instance.get(), first);
  EXPECT_EQ(engine.FindObjectsOfType<GameSetup>().size(), 1u);
  // Still one start: the copy must go before its own music begins.
  EXPECT_EQ(MusicStarts(), 1);
  EXPECT_EQ(MusicPlaying(), 1);

  Enter("MainMenu");
  EXPECT_EQ(engine.FindObjectsOfType<GameSetup>().size(), 1u);
  EXPECT_EQ(MusicStarts(), 1);
}

TEST_F(GameSetupTest, SetUpObjectSurvivesSceneLoads) {
  engine.LoadSceneNow("MainMenu");
  Frames(1);
  Enter("Other");
  EXPECT_EQ(engine.sceneName(), "Other");
  // The scene "Other" has no object with this tag, so the one found was carried over.
  EXPECT_NE(engine.FindWithTag("GameSetup"), nullptr);
  EXPECT_EQ(MusicPlaying(), 1);
}

TEST_F(GameSetupTest, CopyAfterAnEraseWritesTheFirstValuesAgain) {
  engine.LoadSceneNow("MainMenu");
  Frames(1);
  store().DeleteAll();
  // The arriving copy finds the store empty and writes the first values, although it is then
  // removed in favour of the survivor.
  Enter("MainMenu");
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::MusicVolume), 0.7f);
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Money), 50.0f);
  EXPECT_EQ(Read(store(), SaveKeys::Graphics), 1);
  EXPECT_EQ(engine.FindObjectsOfType<GameSetup>().size(), 1u);
}

TEST_F(GameSetupTest, DestroyedSetUpIsReplacedByTheNextOne) {
  engine.LoadSceneNow("MainMenu");
  Frames(1);
  engine.Destroy(GameSetup::instance.get());  // as the hotel scene does
  Frames(1);
  // The handle empties when its object is destroyed, which leaves the place free for the next
  // set-up object.
  EXPECT_FALSE(GameSetup::instance);
  EXPECT_EQ(MusicPlaying(), 0);
  Enter("MainMenu");
  ASSERT_TRUE(GameSetup::instance);
  EXPECT_EQ(MusicPlaying(), 1);
  // One start by the destroyed object and one by its replacement.
  EXPECT_EQ(MusicStarts(), 2);
}

TEST_F(GameSetupTest, AdvertisingIsInitialisedOnce) {
  engine.LoadSceneNow("MainMenu");
  Frames(1);
  Enter("MainMenu");
  Advertising& ads = Advertising::Of(engine);
  EXPECT_TRUE(ads.IsInitialized());
  // The second entry brings another copy, but the service outlives both and is not initialised
  // again.
  EXPECT_EQ(ads.initializeCalls(), 1);
}

TEST_F(GameSetupTest, GameManagerIsOneAndSurvivesSceneLoads) {
  Register("Managed", R"({"name": "Managed", "objects": [
    {"name": "Body"}, {"name": "GameManager", "components": {"GameManager": {"Player": "Body"}}}]})");
  engine.LoadSceneNow("Managed");
  // Set while the scene loads, before a frame has run.
  GameManager* first = GameManager::Instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Player.get(), Object("Body"));
  Frames(1);
  Enter("Managed");
  EXPECT_EQ(GameManager::Instance.get(), first);
  EXPECT_EQ(engine.FindObjectsOfType<GameManager>().size(), 1u);
  Enter("Other");
  EXPECT_EQ(GameManager::Instance.get(), first);
}

// The survivor's character went with its scene: the next scene's manager gives its own.
TEST_F(GameSetupTest, ALaterGameManagerHandsItsCharacterToTheSurvivor) {
  Register("Managed", R"({"name": "Managed", "objects": [
    {"name": "Body"}, {"name": "GameManager", "components": {"GameManager": {"Player": "Body"}}}]})");
  engine.LoadSceneNow("Managed");
  GameManager* first = GameManager::Instance.get();
  Frames(1);
  Enter("Other");
  // "Body" was destroyed with its scene, and the handle reads as null instead of pointing at a
  // dead object.
  EXPECT_EQ(first->Player.get(), nullptr);
  Enter("Managed");
  EXPECT_EQ(GameManager::Instance.get(), first);
  EXPECT_EQ(first->Player.get(), Object("Body"));
}

// Cases are the field and the rate expected. Negating -2147483648 would overflow an int, so it
// maps to 2147483647; it is written as a subtraction because 2147483648 does not fit an int
// literal.
TEST_F(GameSetupTest, NegativeTargetFrameRateIsUsedAsItsPositiveValue) {
  // The lowest int has no positive value: the highest stands for it.
  const std::pair<int, int> cases[] = {{-30, 30}, {30, 30}, {-2147483647 - 1, 2147483647}};
  for (auto [field, rate] : cases) {
    SCOPED_TRACE(field);
    Load(R"({"name": "S", "objects": [{"name": "Rate", "components": {"SetTargetFrameRate": {"TargetFrameRate": )" +
         std::to_string(field) + "}}}]}");
    Frames(1);
    EXPECT_EQ(engine.time().targetFrameRate, rate);
  }
}

// No scene is loaded: the flags are static and belong to the process, not to an engine.
TEST_F(GameSetupTest, JobFlagsStartCleared) {
  EXPECT_FALSE(SaveScript::isTargetSet);
  EXPECT_FALSE(SaveScript::showNewPassengerPanel);
}

}  // namespace
}  // namespace fc::gametest
