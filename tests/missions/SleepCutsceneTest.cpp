// Sleeping: at night only, sanity +25 at the start, the player and the controls hidden
// for cutsceneTime, then the morning; by day (or played already) a 1-second notice.
#include "engine/anim/TimelinePlayer.h"
#include "engine/ui/Widgets.h"
#include "game/missions/CutsceneScreen.h"
#include "game/missions/DayNightCycle.h"
#include "game/missions/SleepCutscene.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

// A day and a night of 30 s each; the cutscene lasts 21 s.
constexpr const char* kHouse = R"({"name": "HouseScene", "objects": [
  {"name": "Player", "tag": "FpsPlayer"},
  {"name": "DriveCanvas"},
  {"name": "MobileController"},
  {"name": "SleepCam", "active": false, "components": {"TimelinePlayer": {"duration": 21}}},
  {"name": "CantSleep", "active": false},
  {"name": "Hud"},
  {"name": "SleepScreen", "active": false, "components": {"Image": {}, "AudioSource": {"clip": "sleep", "loop": true},
    "CutsceneScreen": {"veil": "SleepScreen", "clock": "SleepScreen/Clock", "seconds": 21, "hide": ["Hud"]}},
   "children": [{"name": "Clock", "components": {"Text": {}}}]},
  {"name": "Cycle", "components": {"DayNightCycle": {"cycleTime": 30}}},
  {"name": "Bed", "tag": "Bed", "components": {"SleepCutscene": {
    "sleepCutsceneCam": "SleepCam", "sleepCutsceneTimeline": "SleepCam", "cantSleepRightNowText": "CantSleep",
    "driveCanvas": "DriveCanvas", "mobileController": "MobileController", "sleepScreen": "SleepScreen"}}}]})";

class SleepCutsceneTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Load(kHouse);
    Frames(1);
    cycle = Get<DayNightCycle>("Cycle");
    sleep = Get<SleepCutscene>("Bed");
  }
  void At(double seconds) { RunUntil(kStart + seconds); }
  void Sleep() { Call("Bed", "SleepCutscene.TriggerCutsene"); }
  bool Sleeping() {
    const bool s = Shown("SleepCam");
    EXPECT_EQ(Shown("Player"), !s);
    EXPECT_EQ(Shown("DriveCanvas"), !s);
    EXPECT_EQ(Shown("MobileController"), !s);
    EXPECT_EQ(Get<TimelinePlayer>("SleepCam")->playing(), s);
    EXPECT_EQ(Shown("SleepScreen"), s);  // the night passing on screen, the other controls out of the way
    EXPECT_EQ(Shown("Hud"), !s);
    return s;
  }

  static constexpr double kStart = 1.0 / 60;
  DayNightCycle* cycle = nullptr;
  SleepCutscene* sleep = nullptr;
};

struct SleepCase {
  const char* name;
  double at;        // seconds after the cycle started
  float sanity;     // before
  bool sleeps;
  float sanityAfter;
};

class SleepCaseTest : public SleepCutsceneTest, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(SleepCaseTest, SleepsOnlyAtNight) {
  const SleepCase& c = GetParam();
  Write(store(), SaveKeys::Sanity, c.sanity);
  Write(store(), SaveKeys::Hunger, 40.0f);
  At(c.at);
  Sleep();
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Sanity), c.sanityAfter);
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Hunger), 40.0f);
  EXPECT_EQ(Sleeping(), c.sleeps);
  EXPECT_EQ(Shown("CantSleep"), !c.sleeps);
}

INSTANTIATE_TEST_SUITE_P(Cases, SleepCaseTest,
                         ::testing::Values(SleepCase{"ByDay", 5, 50, false, 50},
                                           SleepCase{"AtNight", 35, 50, true, 75},
                                           SleepCase{"AtNinetyStores115", 35, 90, true, 115},
                                           SleepCase{"FromAnAbsentSanity", 35, 0, true, 25},
                                           SleepCase{"NextDay", 65, 50, false, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SleepCutsceneTest, ByDayTheNoticeShowsForOneSecondAndNothingElseChanges) {
  Write(store(), SaveKeys::Sanity, 60.0f);
  At(5);
  Sleep();
  Run(0.95);
  EXPECT_TRUE(Shown("CantSleep"));
  Run(0.1);
  EXPECT_FALSE(Shown("CantSleep"));
  EXPECT_FALSE(Sleeping());
  EXPECT_FALSE(cycle->isNightTime);
  EXPECT_FALSE(sleep->isPlayed);
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Sanity), 60.0f);
}

TEST_F(SleepCutsceneTest, CutsceneLastsCutsceneTimeAndEndsInTheMorning) {
  At(32);
  ASSERT_TRUE(cycle->isNightTime);
  Sleep();
  EXPECT_TRUE(sleep->isPlayed);
  Run(20.9);
  EXPECT_TRUE(Sleeping());
  EXPECT_TRUE(cycle->isNightTime);
  Run(0.2);
  EXPECT_FALSE(Sleeping());
  EXPECT_FALSE(cycle->isNightTime);  // the morning after sleep
  EXPECT_EQ(engine.renderSettings().ambientIntensity, 1.0f);
}

// The morning does not move the cycle: the night that was interrupted at 53 s still ends at
// 60 s by the cycle (no visible change) and the next night comes at 90 s.
TEST_F(SleepCutsceneTest, MorningAfterSleepLeavesTheCyclesNextSwitchWhereItWas) {
  At(32);
  Sleep();
  At(53.5);
  ASSERT_FALSE(Sleeping());
  EXPECT_FALSE(cycle->isNightTime);
  At(60.05);
  EXPECT_FALSE(cycle->isNightTime);
  At(89.95);
  EXPECT_FALSE(cycle->isNightTime);
  At(90.05);
  EXPECT_TRUE(cycle->isNightTime);
}

// Five seconds of night left when the 21-second cutscene starts: the cycle makes it day at its
// own time (60 s) during the cutscene; the next night is 30 s after that switch.
TEST_F(SleepCutsceneTest, CycleMakesItDayDuringALateCutscene) {
  At(55);
  ASSERT_TRUE(cycle->isNightTime);
  Sleep();
  At(60.05);
  EXPECT_TRUE(Sleeping());
  EXPECT_FALSE(cycle->isNightTime);
  At(76.1);
  EXPECT_FALSE(Sleeping());
  EXPECT_FALSE(cycle->isNightTime);
  At(89.95);
  EXPECT_FALSE(cycle->isNightTime);
  At(90.05);
  EXPECT_TRUE(cycle->isNightTime);
}

TEST_F(SleepCutsceneTest, IsPlayedIsClearedOnTheNextNightFrame) {
  At(32);
  Sleep();
  ASSERT_TRUE(sleep->isPlayed);
  Frames(1);
  EXPECT_FALSE(sleep->isPlayed);  // still night: a second request is not refused by itself
  Write(store(), SaveKeys::Sanity, 10.0f);
  Sleep();
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Sanity), 35.0f);
  EXPECT_FALSE(Shown("CantSleep"));
}

TEST_F(SleepCutsceneTest, PlayedThisFrameRefuses) {
  At(32);
  Write(store(), SaveKeys::Sanity, 10.0f);
  Sleep();
  Sleep();  // in the same frame: isPlayed is still set
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Sanity), 35.0f);
  EXPECT_TRUE(Shown("CantSleep"));
}

// The screen of a cutscene that passes the night: the veil fades in over its first second, the
// clock runs from 23:00 to 07:00 over the cutscene, the sound loops, and what it hid comes back.
TEST_F(SleepCutsceneTest, TheSleepScreenFadesInRunsItsClockAndSoundsTheNight) {
  At(35);
  Sleep();
  Frames(1);
  EXPECT_EQ(Get<Text>("SleepScreen/Clock")->text, "23:00");
  EXPECT_EQ(Played("sleep"), 1);
  Run(0.5);
  EXPECT_NEAR(Get<Image>("SleepScreen")->color.a, 0.75f * 0.5f, 0.02f);
  Run(10);
  EXPECT_EQ(Get<Text>("SleepScreen/Clock")->text, "03:00");
  EXPECT_FLOAT_EQ(Get<Image>("SleepScreen")->color.a, 0.75f);
  Run(11);
  EXPECT_FALSE(Shown("SleepScreen"));
  EXPECT_TRUE(Shown("Hud"));
  EXPECT_EQ(CutsceneScreen::ClockText(24.5f), "00:30");
  EXPECT_EQ(CutsceneScreen::ClockText(-1), "23:00");
}

}  // namespace
}  // namespace fc::gametest
