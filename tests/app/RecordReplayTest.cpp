// --record writes what is played as an input script, with each frame's step, the run's seed and
// its scene; playing it again headless gives the same game, frame for frame: the same report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/input/Input.h"
#include "engine/script/InputScriptPlayer.h"
#include "tests/flow/FarecityRun.h"
#include "tests/ui/PointerProbe.h"

namespace fc::gametest {
namespace {

const std::string kStreet = std::string(FARECITY_SOURCE_DIR) + "/tests/missions/fixtures/taxi-street.json";

// Keys, axes, touches and the mouse, as a player gives them; no seed is given, so the recording
// must carry the one the run drew.
constexpr const char* kPlay = R"(0.2 key down W
0.9 key up W
1.0 axis Horizontal 0.6
1.2 touch begin 0 640 360
1.3 touch move 0 700 380
1.4 touch end 0 700 380
1.5 mouse position 100 120
1.6 mouse button 0 down
1.7 mouse button 0 up
1.8 key down S
2.2 key up S
)";

// The report without its "services" (which name the script that played) and its "profile"
// (the phases' times, which differ from run to run).
nlohmann::json Game(nlohmann::json report) {
  report.erase("services");
  report.erase("profile");
  return report;
}

struct Recording {
  const char* name;
  bool window;
};

class RecordReplayTest : public ::testing::TestWithParam<Recording> {
 protected:
  TempFolder folder{"record-replay"};
};

TEST_P(RecordReplayTest, TheReplayPlaysTheSameGame) {
  const bool window = GetParam().window;
  if (window && !std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run -a)";
  const std::string recording = folder.Path("recording.txt");
  FarecityRun played = RunFarecity(std::string(window ? "" : "--headless ") + "--scene-file " + kStreet +
                                   " --seconds 2.5 --input " + folder.Write("play.txt", kPlay) + " --record " +
                                   recording + " --store " + folder.Path("played.db") + " --report -");
  ASSERT_EQ(played.status, 0) << played.error;
  // The recording names its scene file and seed: the replay is given neither.
  FarecityRun replayed =
      RunFarecity("--headless --input " + recording + " --store " + folder.Path("replayed.db") + " --report -");
  ASSERT_EQ(replayed.status, 0) << replayed.error;
  EXPECT_GT(played.report["frames"].get<int>(), 10);
  EXPECT_EQ(Game(replayed.report), Game(played.report));
}

// A key that went down under the advert reaches the input state but presses no control, in the
// replay as in the window: Space is the jump button's key.
TEST(RecordedKeys, AKeyUnderTheOverlayPressesNoControl) {
  struct Case {
    const char* script;
    bool pressed;
  } cases[] = {{"0 key down Space\n", true}, {"0 key down Space under-overlay\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Engine engine;
    ProbeLog().clear();
    engine.LoadSceneNow(Json::parse(R"({"objects": [{"name": "Canvas", "components": {"Canvas": {}}, "children": [
      {"name": "JumpButton", "components": {"RectTransform": {}, "IoPointerProbe": {}}}]}]})"), "keys.json");
    InputScriptPlayer::Of(engine).Play(InputScript::Parse(c.script, "keys.txt"));
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(Input::Of(engine).GetKey(Key::Space));
    EXPECT_EQ(!ProbeLog().empty(), c.pressed);
  }
}

// The window writes when it captures the pointer for mouse-look and gives it back: a recording
// of captured play turns the player in the replay by the mouse's travel while captured, and the
// travel after the capture ended turns nothing.
TEST(RecordedMouseLook, TheCapturedMouseTurnsThePlayerInTheReplay) {
  TempFolder folder{"record-look"};
  auto yawAfter = [&](const std::string& lines) {
    FarecityRun run = RunFarecity("--headless --scene Playground --seconds 1.5 --input " +
                                  folder.Write("look.txt", lines) + " --store " + folder.Path("look.db") + " --report -");
    EXPECT_EQ(run.status, 0) << run.error;
    for (const auto& o : run.report["objects"])
      if (o["path"] == "Player") return std::remainder(o["rotation"][1].get<float>(), 360.0f);
    ADD_FAILURE() << "no Player in the report";
    return 0.0f;
  };
  // 10 and 15 pixels of travel (a tenth of an axis unit per pixel) at 0.2 degrees per pixel.
  const std::string moves = "0.50 mouse move 1 0\n0.60 mouse move 1.5 0\n";
  EXPECT_NEAR(yawAfter("0.40 mouse capture on\n" + moves), 5, 1e-3);
  EXPECT_NEAR(yawAfter(moves), 0, 1e-3);
  EXPECT_NEAR(yawAfter("0.40 mouse capture on\n0.55 mouse capture off\n" + moves), 2, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Runs, RecordReplayTest,
                         ::testing::Values(Recording{"InTheWindow", true}, Recording{"Headless", false}),
                         [](const ::testing::TestParamInfo<Recording>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fc::gametest
