// Escape pauses: the pause menu opens over the scene and game time stops until it closes.
#include "game/flow/PauseMenu.h"

#include "engine/input/Input.h"
#include "engine/script/InputScriptPlayer.h"
#include "engine/ui/Dropdown.h"

#include <sstream>
#include "tests/flow/GameTest.h"

namespace fc {
namespace {

// A ball that falls under game time, to see whether time runs.
constexpr const char* kScene = R"({"name": "Street", "objects": [
  {"name": "Ball", "position": [0, 10, 0], "components": {"SphereCollider": {"radius": 0.5}, "Rigidbody": {}}}]})";

// Puts the falling ball in an open scene and registers an empty MainMenu, so that leaving through
// the pause menu has somewhere to go.
class PauseMenuTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Register("MainMenu", R"({"name": "MainMenu", "objects": []})");
    Load(kScene);
    Frames(2);
  }
  // Stamps each script line with the current unscaled time, so its commands are due now: at 0.5 a
  // line becomes "0.500000 key down Escape". Unscaled time is used because game time stands still
  // under the menu. The lines of one call share a stamp, so only their order in the text separates
  // them.
  void Play(const std::string& script) {
    const double t = engine.time().unscaledTime;
    std::string timed;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) timed += std::to_string(t) + " " + line + "\n";
    InputScriptPlayer::Of(engine).Play(InputScript::Parse(timed, "pause.txt"));
    Frames(2);
  }
  float ballY() { return Object("Ball")->transform().position().y; }
  // A missing menu counts as not paused, just like a hidden one.
  bool paused() { return Object("PauseMenu") && Object("PauseMenu")->activeInHierarchy(); }
};

TEST_F(PauseMenuTest, EscapeStopsGameTimeAndEscapeOrResumeGivesItBack) {
  Play("key down Escape\nkey up Escape");
  ASSERT_TRUE(paused());
  EXPECT_FALSE(engine.quitRequested());
  EXPECT_EQ(engine.time().timeScale, 0);
  const float y = ballY();
  const double gameTime = engine.time().time;
  Frames(30);
  // Exact equality is meant: thirty paused frames must add nothing to the ball's position or to
  // the clock.
  EXPECT_EQ(ballY(), y);
  EXPECT_EQ(engine.time().time, gameTime);
  Play("click PauseMenu/Main/Resume");
  EXPECT_FALSE(paused());
  EXPECT_EQ(engine.time().timeScale, 1);
  Frames(10);
  EXPECT_LT(ballY(), y);
  // Escape again opens it, and once more closes it; a slowed clock comes back as it was.
  engine.time().timeScale = 0.5f;
  Play("key down Escape\nkey up Escape");
  EXPECT_TRUE(paused());
  Play("key down Escape\nkey up Escape");
  EXPECT_FALSE(paused());
  EXPECT_EQ(engine.time().timeScale, 0.5f);
}

TEST_F(PauseMenuTest, ItsButtonsShowTheOptionsLeaveForTheMainMenuOrQuit) {
  Play("key down Escape\nkey up Escape\nclick PauseMenu/Main/Options");
  EXPECT_TRUE(Shown("PauseMenu/OptionsPanel"));
  EXPECT_FALSE(Shown("PauseMenu/Main"));
  const int quality = Get<Dropdown>("PauseMenu/OptionsPanel/GraphicsDropdown")->value;
  Play("click PauseMenu/OptionsPanel/GraphicsDropdown");  // the next picture quality, saved
  // The three entries wrap around, so a click on entry 2 leads to 0.
  EXPECT_EQ(engine.time().qualityLevel, (quality + 1) % 3);
  EXPECT_EQ(Read(store(), SaveKeys::Graphics), (quality + 1) % 3);
  Play("click PauseMenu/OptionsPanel/Back");
  EXPECT_TRUE(Shown("PauseMenu/Main"));
  EXPECT_FALSE(Shown("PauseMenu/OptionsPanel"));

  Play("click PauseMenu/Main/MainMenu");
  FinishLoading();
  EXPECT_EQ(engine.sceneName(), "MainMenu");
  // Leaving must give game time back too, or the main menu would open with its clock stopped.
  EXPECT_EQ(engine.time().timeScale, 1);
  EXPECT_FALSE(engine.quitRequested());

  // The pause menu opens over the main menu as well; the check just before shows that no quit was
  // pending until this click.
  Play("key down Escape\nkey up Escape\nclick PauseMenu/Main/Quit");
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace fc
