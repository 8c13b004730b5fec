#include "engine/script/InputScriptPlayer.h"
#include "game/flow/DeadManager.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

// The city with its meters, money and the death screen (hidden).
constexpr const char* kCity = R"({"name": "City", "objects": [
  {"name": "ClickSound", "tag": "ClickSound", "components": {"AudioSource": {"clip": "click"}}},
  {"name": "Meters", "components": {"Hunger": {}, "Sanity": {}, "Money": {}}},
  {"name": "Death", "components": {"DeadManager": {"deadPanel": "Canvas/DeadPanel", "clickSound": "ClickSound"}}},
  {"name": "Canvas", "children": [{"name": "DeadPanel", "active": false}]}]})";

class DeathScreenTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Register("City", kCity);
    Register("MainMenu", R"({"name": "MainMenu", "objects": [{"name": "Menu"}]})");
    Begin();
  }
  // The city from the start, with an empty store (each case of a table).
  void Begin() {
    store().DeleteAll();
    engine.time().timeScale = 1;
    engine.LoadSceneNow("City");
    Frames(1);
  }
  void SetMeters(float hunger, float sanity) {
    Write(store(), SaveKeys::Hunger, hunger);
    Write(store(), SaveKeys::Sanity, sanity);
  }
  // Presses a death screen button in the input phase of the next frame, as a finger would: the
  // frame's behaviours run after it.
  void Press(const std::string& operation) {
    InputScriptPlayer::Of(engine).Play(InputScript::Parse("0 call Death " + operation, "press.txt"));
    Frames(1);
  }
  bool Dead() { return Shown("Canvas/DeadPanel") && engine.time().timeScale == DeadManager::kDeadTimeScale; }
};

TEST_F(DeathScreenTest, EitherMeterAtOrBelowZeroStopsTheGame) {
  struct Case {
    float hunger, sanity;
    bool dead;
  };
  for (const Case& c : {Case{0, 60, true}, Case{60, 0, true}, Case{-0.1f, 60, true}, Case{60, -5, true},
                        Case{0.1f, 0.1f, false}}) {
    SCOPED_TRACE(testing::Message() << "hunger " << c.hunger << ", sanity " << c.sanity);
    Begin();
    SetMeters(c.hunger, c.sanity);
    Frames(1);
    EXPECT_EQ(Dead(), c.dead);
    EXPECT_EQ(Shown("Canvas/DeadPanel"), c.dead);
  }
}

TEST_F(DeathScreenTest, AMeterThatDrainsBelowZeroShowsTheScreenTheNextFrame) {
  SetMeters(0.1f, 80);
  Frames(1);
  EXPECT_FALSE(Dead());
  Write(store(), SaveKeys::Hunger, -0.1f);
  Frames(1);
  EXPECT_TRUE(Dead());
  // Game time all but stands still; frames go on.
  const double before = engine.time().time;
  Frames(60);
  EXPECT_LT(engine.time().time - before, 0.001);
}

// The button runs before the frame's death check, which then reads the erased meters as 0 and
// slows time again (the scene ends only with the frame): the scene the button loads must still
// run at normal speed.
TEST_F(DeathScreenTest, BothButtonsEraseEverythingAndTheNextSceneRunsAtNormalSpeed) {
  struct Case {
    const char* button;
    const char* scene;
  };
  for (const Case& c : {Case{"DeadManager.RestartButton", "City"}, Case{"DeadManager.MainMenuButton", "MainMenu"}}) {
    SCOPED_TRACE(c.button);
    Begin();
    Write(store(), SaveKeys::Money, 1234.0f);
    store().SetInt(SaveKeys::CarOwned(2), 1);
    SetMeters(50, 0);
    Frames(1);
    ASSERT_TRUE(Dead());
    const int clicks = Played("click");

    Press(c.button);  // the check runs once more on the erased meters; the scene ends
    EXPECT_EQ(Played("click"), clicks + 1);
    EXPECT_TRUE(store().values().empty());
    Frames(1);  // the next scene
    EXPECT_EQ(engine.sceneName(), c.scene);
    EXPECT_EQ(engine.time().timeScale, 1);
    const double before = engine.time().time;
    Frames(30);
    EXPECT_NEAR(engine.time().time - before, 30 * kDt, 1e-6);
    EXPECT_FALSE(store().HasKey(SaveKeys::CarOwned(2)));
  }
}

TEST_F(DeathScreenTest, RestartStartsTheSameSceneWithFreshMetersAndMoney) {
  SetMeters(0, 0);
  Frames(1);
  Press("DeadManager.RestartButton");
  Frames(2);
  EXPECT_EQ(engine.scenesLoaded(), (std::vector<std::string>{"City", "City"}));
  EXPECT_FALSE(Dead());
  EXPECT_FALSE(Shown("Canvas/DeadPanel"));
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Money), 50.0f);
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Hunger), 100.0f);
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Sanity), 100.0f);
}

}  // namespace
}  // namespace fc::gametest
