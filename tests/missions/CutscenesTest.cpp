// The camera cutscenes: the starting one (24 s) and the work scene's opening (its
// timeline for cutsceneTime), each run again whenever its component is enabled again.
#include "engine/anim/TimelinePlayer.h"
#include "game/missions/CutsceneManager.h"
#include "game/missions/WorkSceneOpeningCutscene.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

// Both cameras start inactive, so a camera that shows was switched on by its cutscene. The
// timeline's duration of 100 s is far beyond cutsceneTime, so its stop at 8 s can't come from the
// timeline running out.
constexpr const char* kScene = R"({"name": "WorkScene", "objects": [
  {"name": "StartCam", "active": false},
  {"name": "OpeningCam", "active": false, "components": {"TimelinePlayer": {"duration": 100}}},
  {"name": "Starting", "components": {"CutsceneManager": {"startingCutsceneCamera": "StartCam"}}},
  {"name": "Opening", "components": {"WorkSceneOpeningCutscene": {"cutsceneTime": 8, "openingCutCam": "OpeningCam"}}}]})";

class CutscenesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Load(kScene);  // enabled as the scene is built
  }
  bool TimelinePlays() { return Get<TimelinePlayer>("OpeningCam")->playing(); }
};

// What to expect at a time in seconds after loading; the timeline must play exactly while
// openingCam is true.
struct CutCase {
  double at;
  bool startCam, openingCam;
};

class CutsceneTimesTest : public CutscenesTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutsceneTimesTest, CamerasShowForTheirCutscenes) {
  Run(GetParam().at);
  EXPECT_EQ(Shown("StartCam"), GetParam().startCam) << GetParam().at;
  EXPECT_EQ(Shown("OpeningCam"), GetParam().openingCam) << GetParam().at;
  EXPECT_EQ(TimelinePlays(), GetParam().openingCam) << GetParam().at;
}

// The times lie 0.1 s either side of the two ends, 8 s and 24 s. Time 0 checks that both cameras
// are on straight after loading.
INSTANTIATE_TEST_SUITE_P(Times, CutsceneTimesTest,
                         ::testing::Values(CutCase{0, true, true}, CutCase{7.9, true, true}, CutCase{8.1, true, false},
                                           CutCase{23.9, true, false}, CutCase{24.1, false, false}));

TEST_F(CutscenesTest, EnablingAgainRestartsTheStartingCutscene) {
  Run(20);
  auto* starting = Get<CutsceneManager>("Starting");
  starting->setEnabled(false);
  starting->setEnabled(true);
  // The restart at 20 s moves the end from 24 s to 44 s. At 30 s a timer left from the first run
  // would already have hidden the camera; at 44.1 s the second run is over.
  Run(10);  // past the first run's end
  EXPECT_TRUE(Shown("StartCam"));
  Run(14.1);
  EXPECT_FALSE(Shown("StartCam"));
}

TEST_F(CutscenesTest, ReactivatingTheObjectRestartsTheOpening) {
  Run(9);
  ASSERT_FALSE(Shown("OpeningCam"));
  // Here the whole object is switched off and on, not just the component; both ways must restart
  // the cutscene.
  Object("Opening")->SetActive(false);
  Object("Opening")->SetActive(true);
  EXPECT_TRUE(Shown("OpeningCam"));
  EXPECT_TRUE(TimelinePlays());
  // The timeline starts again from 0 and doesn't resume where it stopped at 8 s.
  EXPECT_DOUBLE_EQ(Get<TimelinePlayer>("OpeningCam")->elapsed(), 0.0);
  Run(7.9);
  EXPECT_TRUE(Shown("OpeningCam"));
  Run(0.2);
  EXPECT_FALSE(Shown("OpeningCam"));
  EXPECT_FALSE(TimelinePlays());
}

}  // namespace
}  // namespace fc::gametest
