// A scene's own sound by day and by night: the street is heard after its first night, and every
// scene file has a sound of its own.
#include "engine/core/SceneLoader.h"
#include "game/flow/GameSetup.h"
#include "game/missions/DayNightCycle.h"
#include "game/missions/SceneAmbience.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

class SceneAmbienceTest : public GameTest {
 protected:
  // The looping sounds that play now, by clip.
  std::vector<std::string> Playing() {
    std::vector<std::string> clips;
    for (AudioSource* s : engine.FindObjectsOfType<AudioSource>())
      if (s->isPlaying() && s->loop) clips.push_back(s->clip);
    return clips;
  }
};

// The menu's set-up object goes as the street's day-night cycle starts, and its music with it;
// the street's own ambience plays from then on, its day loop by day and its night loop by night,
// round and round.
TEST_F(SceneAmbienceTest, TheStreetKeepsASoundOfItsOwnThroughDayNightAndDayAgain) {
  Register("MainMenu", R"({"name": "MainMenu", "objects": [{"name": "GameSetup", "tag": "GameSetup",
    "components": {"GameSetup": {}, "AudioSource": {"clip": "menu_music", "loop": true}}}]})");
  Register("GameScene", R"({"name": "GameScene", "objects": [
    {"name": "Cycle", "components": {"DayNightCycle": {"cycleTime": 2}}},
    {"name": "Ambience", "components": {"AudioSource": {}, "SceneAmbience": {"dayClip": "street_day", "nightClip": "street_night", "volume": 0.5}}}]})");
  engine.LoadSceneNow("MainMenu");
  Frames(1);
  EXPECT_EQ(Playing(), std::vector<std::string>{"menu_music"});
  engine.LoadScene("GameScene");
  Frames(2);
  ASSERT_EQ(engine.FindObjectOfType<GameSetup>(), nullptr);
  const DayNightCycle* cycle = engine.FindObjectOfType<DayNightCycle>();
  std::vector<std::string> heard;  // each change of what plays
  for (int i = 0; i < 60 * 7; i++) {
    const std::vector<std::string> now = Playing();
    ASSERT_EQ(now.size(), 1u) << "at " << engine.time().time << " s";
    EXPECT_EQ(now[0], cycle->isNightTime ? "street_night" : "street_day") << "at " << engine.time().time << " s";
    if (heard.empty() || heard.back() != now[0]) heard.push_back(now[0]);
    Frames(1);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"street_day", "street_night", "street_day", "street_night"}));
  // At the stored music volume, as the menu's music was.
  EXPECT_FLOAT_EQ(Get<AudioSource>("Ambience")->volume, 0.5f * Read(store(), SaveKeys::MusicVolume));
  store().SetFloat(SaveKeys::MusicVolume.name, 0.2f);
  Frames(1);
  EXPECT_FLOAT_EQ(Get<AudioSource>("Ambience")->volume, 0.1f);
}

TEST_F(SceneAmbienceTest, WithoutADayNightCycleItIsAlwaysTheDaysLoop) {
  Load(R"({"name": "Shop", "objects": [
    {"name": "Ambience", "components": {"AudioSource": {}, "SceneAmbience": {"dayClip": "shop_day", "nightClip": "street_night"}}}]})");
  Frames(1);
  EXPECT_EQ(Playing(), std::vector<std::string>{"shop_day"});
  EXPECT_FLOAT_EQ(Get<AudioSource>("Ambience")->volume, GameSetup::kFirstMusicVolume);  // an empty store
  Get<AudioSource>("Ambience")->Stop();  // stopped from outside (a cutscene): it comes back
  Frames(1);
  EXPECT_EQ(Playing(), std::vector<std::string>{"shop_day"});
}

// Every scene file plays a looping sound of its own within its first second, the menu's music
// or an ambience; one with a day-night cycle has an ambience for each half, both clips on disk.
TEST_F(SceneAmbienceTest, EverySceneFileHasASoundOfItsOwnByDayAndByNight) {
  for (const std::string& file : SceneFiles()) {
    ResetProcessState();
    Engine scene;
    ASSERT_TRUE(scene.module<SettingsStore>().Open(":memory:"));
    scene.LoadSceneNow(SceneLoader::ReadFile(file), file);
    for (int i = 0; i < 60; i++) scene.Frame(kDt);
    bool looping = false;
    for (AudioSource* s : scene.FindObjectsOfType<AudioSource>())
      looping = looping || (s->isPlaying() && s->loop && AudioSystem::Of(scene).ClipLength(s->clip) > 0);
    EXPECT_TRUE(looping) << file;
    if (!scene.FindObjectOfType<DayNightCycle>()) continue;
    const SceneAmbience* ambience = scene.FindObjectOfType<SceneAmbience>();
    ASSERT_NE(ambience, nullptr) << file;
    EXPECT_FALSE(ambience->nightClip.empty()) << file;
    for (const std::string& clip : {ambience->dayClip, ambience->nightClip})
      EXPECT_GT(AudioSystem::Of(scene).ClipLength(clip), 0) << file << ": " << clip;
  }
}

}  // namespace
}  // namespace fc::gametest
