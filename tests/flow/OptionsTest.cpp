#include "engine/ui/Widgets.h"
#include "game/flow/GameSetup.h"
#include "tests/flow/GameTest.h"
#include "tests/store/StoreTestSupport.h"

namespace fc::gametest {
namespace {

// The options panel beside the set-up object that plays the music.
constexpr const char* kOptions = R"({"name": "Options", "objects": [
  {"name": "GameSetup", "tag": "GameSetup", "components": {"GameSetup": {}, "AudioSource": {"clip": "menu_music", "loop": true}}},
  {"name": "Options", "components": {"OptionsManager": {"musicSlider": "Options/Music", "graphicsDropdown": "Options/Quality"}},
   "children": [
    {"name": "Music", "components": {"Slider": {"value": 0.5, "onValueChanged": ["Options:OptionsManager.ChangeMusicVolume"]}}},
    {"name": "Quality", "components": {"Dropdown": {"options": ["Low", "Medium", "High"],
                                                    "onValueChanged": ["Options:OptionsManager.ChangeGraphics"]}}}]}]})";

class OptionsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Load(kOptions);
    // The frame lets the start callbacks run, so the first values are in the store and on the
    // controls before a test reads them.
    Frames(1);
  }
  Slider* music() { return Get<Slider>("Options/Music"); }
  Dropdown* quality() { return Get<Dropdown>("Options/Quality"); }
};

TEST_F(OptionsTest, TheSliderSetsTheSavedVolumeAndTheSetUpObjectPlaysIt) {
  EXPECT_FLOAT_EQ(music()->value, 0.7f);  // the first-run volume the set-up object wrote
  music()->SetValue(0.25f);
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::MusicVolume), 0.25f);
  Frames(1);
  EXPECT_FLOAT_EQ(Get<AudioSource>("GameSetup")->volume, 0.25f);
}

TEST_F(OptionsTest, TheThirdQualityEntryIsStoredAsTwoAndAppliedAtOnce) {
  EXPECT_EQ(quality()->value, 1);
  Call("Options/Quality", "Dropdown.SetValue", 2);
  EXPECT_EQ(Read(store(), SaveKeys::Graphics), 2);
  EXPECT_EQ(engine.time().qualityLevel, 2);
}

// Over a store without values (the death screen's erase, or a scene opened straight from the
// command line) the panel shows the volume and quality in use and writes nothing: the keys stay
// absent until a set-up object writes the first values.
TEST(Options, ThePanelOverAnErasedStoreWritesNothing) {
  ResetProcessState();
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  ASSERT_TRUE(store.Open(":memory:"));
  Json scene = Json::parse(kOptions);
  scene["objects"].erase(0);  // no set-up object
  engine.LoadSceneNow(scene, "options");
  engine.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(engine.FindActiveByName("Music")->GetComponent<Slider>()->value, GameSetup::kFirstMusicVolume);
  EXPECT_EQ(engine.FindActiveByName("Quality")->GetComponent<Dropdown>()->value, engine.time().qualityLevel);
  EXPECT_TRUE(store.values().empty());
  ResetProcessState();
}

TEST(Options, AreKeptAcrossALaunchAndAppliedAtStartUp) {
  storetest::TempDir dir;
  const std::string file = dir.file("settings.db");
  for (int launch = 0; launch < 2; launch++) {
    ResetProcessState();
    Engine engine;
    ASSERT_TRUE(engine.module<SettingsStore>().Open(file));
    engine.LoadSceneNow(Json::parse(kOptions), "options");
    engine.Frame(1.0 / 60);
    auto* music = engine.FindActiveByName("Music")->GetComponent<Slider>();
    auto* quality = engine.FindActiveByName("Quality")->GetComponent<Dropdown>();
    if (launch == 0) {
      // 0.35 and entry 0 differ from the first-run 0.7 and 1, so the second launch can't pass on
      // defaults.
      music->SetValue(0.35f);
      quality->SetValue(0);
      engine.Frame(1.0 / 60);  // the frame commits the store
    } else {
      EXPECT_FLOAT_EQ(music->value, 0.35f);
      EXPECT_EQ(quality->value, 0);
      EXPECT_EQ(engine.time().qualityLevel, 0);
      EXPECT_FLOAT_EQ(engine.FindActiveByName("GameSetup")->GetComponent<AudioSource>()->volume, 0.35f);
    }
  }
  ResetProcessState();
}

}  // namespace
}  // namespace fc::gametest
