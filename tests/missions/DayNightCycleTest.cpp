// The day-night cycle: halves of cycleTime starting with a day, sky, light, the club's sound
// and the lamps, the set-up object destroyed, and the cycle running without one.
#include "engine/scene/MeshRenderer.h"
#include "game/flow/GameSetup.h"
#include "game/missions/DayNightCycle.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

// Each setting has a different value by day and by night, so a test can tell which half has been
// applied. With a cycleTime of 10 the switches fall at 10, 20 and 30 s, and ClubSound begins
// inactive as it should by day.
constexpr const char* kCity = R"({"name": "GameScene", "objects": [
  {"name": "ClubSound", "active": false},
  {"name": "Cycle", "components": {"DayNightCycle": {"cycleTime": 10, "daySky": "Day", "nightSky": "Night",
    "daySkyColor": [0.5, 0.7, 0.9, 1], "nightSkyColor": [0, 0, 0.1, 1], "clubSound": "ClubSound"}}}]})";

class DayNightCycleTest : public GameTest {
 protected:
  // Must come before At() or Night(), since it fills in `cycle`. The assertion at its end leaves
  // only this helper, so a test would carry on after it fails.
  void Open(const char* scene = kCity) {
    Load(scene);
    Frames(1);  // the cycle starts with a day
    cycle = engine.FindObjectOfType<DayNightCycle>();
    ASSERT_NE(cycle, nullptr);
  }
  // Runs until that many seconds have passed since the cycle started.
  void At(double seconds) { RunUntil(start + seconds); }
  // Returns the cycle's own flag, but first checks that sky, ambient light, sun colour and club
  // sound all agree with it, so one call tests the whole state. The blue values 0.1 and 0.9 come
  // from kCity's sky colours, so a scene with other colours or no clubSound has to be judged
  // another way.
  bool Night() {
    const RenderSettings& sky = engine.renderSettings();
    const bool night = cycle->isNightTime;
    EXPECT_EQ(sky.skyMaterial, night ? "Night" : "Day");
    EXPECT_FLOAT_EQ(sky.ambientIntensity, night ? 0.3f : 1.0f);
    EXPECT_FLOAT_EQ(sky.skyColor.b, night ? 0.1f : 0.9f);
    EXPECT_FLOAT_EQ(sky.lightColor.g, night ? 0.96f * DayNightCycle::kNightSunlight : 0.96f);  // the default light
    EXPECT_EQ(Object("ClubSound")->activeSelf(), night);
    return night;
  }

  DayNightCycle* cycle = nullptr;
  // A test whose cycle begins later than the first frame has to set this again before calling
  // At().
  double start = 1.0 / 60;  // the cycle starts in the first frame
};

struct HalfCase {
  double at;
  bool night;
};

class DayNightHalvesTest : public DayNightCycleTest, public ::testing::WithParamInterface<HalfCase> {};

TEST_P(DayNightHalvesTest, DayAndNightAlternateInHalvesOfCycleTime) {
  Open();
  At(GetParam().at);
  EXPECT_EQ(Night(), GetParam().night) << "at " << GetParam().at << " s";
}

// Samples lie 0.05 s, three frames of 1/60 s, either side of a switch, so the exact frame of the
// change doesn't matter.
INSTANTIATE_TEST_SUITE_P(Times, DayNightHalvesTest,
                         ::testing::Values(HalfCase{0, false}, HalfCase{5, false}, HalfCase{9.95, false},
                                           HalfCase{10.05, true}, HalfCase{19.95, true}, HalfCase{20.05, false},
                                           HalfCase{29.95, false}, HalfCase{30.05, true}, HalfCase{35, true}, HalfCase{45, false}));

TEST_F(DayNightCycleTest, ClubSoundMayBeLeftEmpty) {
  // The object ClubSound exists but the cycle's field is not set, so it has to stay inactive even
  // at night.
  Open(R"({"name": "GameScene", "objects": [{"name": "ClubSound", "active": false},
    {"name": "Cycle", "components": {"DayNightCycle": {"cycleTime": 1, "nightSky": "Night", "daySky": "Day",
     "nightSkyColor": [0, 0, 0.1, 1], "daySkyColor": [0.5, 0.7, 0.9, 1]}}}]})");
  Run(1.1);
  EXPECT_TRUE(cycle->isNightTime);
  EXPECT_EQ(engine.renderSettings().skyMaterial, "Night");
  EXPECT_FALSE(Object("ClubSound")->activeSelf());
}

TEST_F(DayNightCycleTest, MorningWithSleepMakesItDayAtOnce) {
  Open();
  At(12);
  ASSERT_TRUE(Night());
  cycle->DoMorningWithSleep();
  // No frame runs in between, so the call itself must have applied every daytime setting.
  EXPECT_FALSE(Night());
  // The cycle's own switches stay where they were: day at 20 (no change), night at 30.
  At(20.05);
  EXPECT_FALSE(Night());
  // Had the sleep at 12 s begun a new half of 10 s, night would have come at 22 s.
  At(29.95);
  EXPECT_FALSE(Night());
  At(30.05);
  EXPECT_TRUE(Night());
}

TEST_F(DayNightCycleTest, CycleStartsWithoutAGameSetup) {
  Open();
  EXPECT_EQ(Get<DayNightCycle>("Cycle")->classInfo().field("gameSetup")->get(*cycle), Json(nullptr));
  At(10.05);
  EXPECT_TRUE(Night());
}

TEST_F(DayNightCycleTest, TheSetUpObjectIsDestroyedWithItsMusic) {
  Register("MainMenu", R"({"name": "MainMenu", "objects": [{"name": "GameSetup", "tag": "GameSetup",
    "components": {"GameSetup": {}, "AudioSource": {"clip": "menu_music", "loop": true}}}]})");
  Register("GameScene", kCity);
  engine.LoadSceneNow("MainMenu");
  Frames(1);
  ASSERT_TRUE(GameSetup::instance);
  engine.LoadScene("GameScene");
  Frames(2);
  EXPECT_FALSE(GameSetup::instance);
  EXPECT_EQ(engine.FindWithTag("GameSetup"), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<GameSetup>(), nullptr);
  cycle = engine.FindObjectOfType<DayNightCycle>();
  ASSERT_NE(cycle, nullptr);
  // The clock has already run through the menu, so the default start would place the switch too
  // early.
  start = engine.time().time - 1.0 / 60;  // the cycle started a frame ago
  At(10.1);
  EXPECT_TRUE(Night());
}

TEST_F(DayNightCycleTest, LampsGlowAndTheSunDimsOnlyAtNightAndALampShownLaterTakesTheTimeOfDay) {
  // The scene has its own Sun, so its intensity is checked directly instead of through Night().
  Open(R"({"name": "GameScene", "objects": [{"name": "ClubSound", "active": false},
    {"name": "Cycle", "components": {"DayNightCycle": {"cycleTime": 10, "nightSky": "Night", "daySky": "Day",
     "nightSkyColor": [0, 0, 0.1, 1], "daySkyColor": [0.5, 0.7, 0.9, 1]}}},
    {"name": "Sun", "components": {"Light": {"intensity": 0.8}}},
    {"name": "Lamp", "components": {"MeshRenderer": {}, "NightLight": {"emission": [1, 0.8, 0.5, 1]}}},
    {"name": "Window", "active": false, "components": {"MeshRenderer": {}, "NightLight": {"emission": [0.9, 0.9, 0.6, 1]}}}]})");
  auto glow = [&](const char* name) { return Object(name)->GetComponent<MeshRenderer>()->emission.g; };
  At(5);
  EXPECT_FLOAT_EQ(glow("Lamp"), 0);
  At(12);
  EXPECT_FLOAT_EQ(glow("Lamp"), 0.8f);
  EXPECT_FLOAT_EQ(Object("Sun")->GetComponent<Light>()->intensity, 0.8f * DayNightCycle::kNightSunlight);
  // It was inactive at the switch at 10 s, so it must pick up the current half when it is
  // activated.
  Object("Window")->SetActive(true);  // hidden when night fell
  Frames(1);
  EXPECT_FLOAT_EQ(glow("Window"), 0.9f);
  Object("Lamp")->SetActive(false);  // hidden when day breaks
  At(20.05);
  EXPECT_FLOAT_EQ(glow("Window"), 0);
  // Back to exactly the scene's 0.8, so the dimming leaves nothing behind for the next night.
  EXPECT_FLOAT_EQ(Object("Sun")->GetComponent<Light>()->intensity, 0.8f);
  Object("Lamp")->SetActive(true);
  Frames(1);
  EXPECT_FLOAT_EQ(glow("Lamp"), 0);
}

}  // namespace
}  // namespace fc::gametest
