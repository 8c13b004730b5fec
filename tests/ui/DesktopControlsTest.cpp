// The keyboard standing in for the on-screen controls, with keys bound here to test controls
// (the game binds its own buttons' keys).
#include "engine/ui/DesktopControls.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/script/InputScriptPlayer.h"
#include "engine/ui/Widgets.h"
#include "tests/ui/PointerProbe.h"

namespace fc {
namespace {

using Log = std::vector<std::string>;

void BindTestKeys() {
  DesktopControls::Bind(Key::F11, "TapTarget", DesktopControls::Press::Tap);
  DesktopControls::Bind(Key::F12, "HoldTarget", DesktopControls::Press::Hold);
}

Json Scene(const std::string& objects) { return Json::parse(R"({"name": "Keys", "objects": [)" + objects + "]}"); }

struct Desk {
  Engine engine;
  DesktopControls& keys = DesktopControls::Of(engine);
  Desk() {
    BindTestKeys();
    ProbeLog().clear();
    Input::Of(engine).screenSize = {1000, 500};
    engine.LoadSceneNow(Scene(R"({"name": "Stick", "tag": "Joystick", "components": {"RectTransform": {}, "Joystick": {}}},
        {"name": "TapTarget", "components": {"RectTransform": {}, "IoPointerProbe": {}}},
        {"name": "HoldTarget", "components": {"RectTransform": {}, "IoPointerProbe": {}}})"),
                        "test");
  }
  Joystick& stick() { return *engine.FindActiveByName("Stick")->GetComponent<Joystick>(); }
  void key(const char* k, bool down) { keys.OnKey(*KeyFromName(k), down); }
};

// The keys walk; with Left Shift they run. The axes, which cars read as throttle, are full either way.
TEST(DesktopControls, TheKeysPushTheJoystickToAWalkOrWithShiftToARunAndSetTheAxesInFull) {
  const float walk = DesktopControls::kWalkReach, diagonal = std::sqrt(0.5f);
  struct Case {
    std::vector<const char*> keys;
    Vec2 stick, axes;
  } cases[] = {
      {{"W"}, {0, walk}, {0, 1}},
      {{"W", "LeftShift"}, {0, 1}, {0, 1}},
      {{"W", "D"}, {diagonal * walk, diagonal * walk}, {diagonal, diagonal}},
      {{"Up", "D", "LeftShift"}, {diagonal, diagonal}, {diagonal, diagonal}},
      {{"A", "D", "S"}, {0, -walk}, {0, -1}},  // left and right cancel
      {{"LeftShift"}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    Desk d;
    for (const char* k : c.keys) d.key(k, true);
    const Input& input = Input::Of(d.engine);
    EXPECT_NEAR(d.stick().Horizontal(), c.stick.x, 1e-5f) << c.keys.size() << " keys from " << c.keys[0];
    EXPECT_NEAR(d.stick().Vertical(), c.stick.y, 1e-5f) << c.keys.size() << " keys from " << c.keys[0];
    EXPECT_NEAR(input.GetAxis(Axis::Horizontal), c.axes.x, 1e-5f) << c.keys.size() << " keys from " << c.keys[0];
    EXPECT_NEAR(input.GetAxis(Axis::Vertical), c.axes.y, 1e-5f) << c.keys.size() << " keys from " << c.keys[0];
  }
  // Shift let go mid-run falls back to a walk; every key let go lets the joystick go.
  Desk d;
  d.key("W", true);
  d.key("LeftShift", true);
  d.key("LeftShift", false);
  EXPECT_FLOAT_EQ(d.stick().Vertical(), walk);
  d.key("W", false);
  EXPECT_FLOAT_EQ(d.stick().Horizontal(), 0);
  EXPECT_FLOAT_EQ(d.stick().Vertical(), 0);
  EXPECT_FLOAT_EQ(Input::Of(d.engine).GetAxis(Axis::Vertical), 0);
  // Once let go, the keys leave the joystick to the pointers.
  d.stick().SetValue(0.5f, 0.5f);
  d.engine.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(d.stick().Horizontal(), 0.5f);
}

TEST(DesktopControls, AHeldDirectionKeyHoldsTheJoystickEveryFrame) {
  Desk d;
  d.key("Up", true);
  d.stick().SetValue(0, 0);  // as a finger lifted from it would
  d.engine.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(d.stick().Vertical(), DesktopControls::kWalkReach);
}

TEST(DesktopControls, BoundKeysTapOrHoldTheirControlsAndEscapeQuits) {
  Desk d;
  d.key("Space", true);
  EXPECT_TRUE(Input::Of(d.engine).GetButton(Action::Jump));
  d.key("Space", false);
  EXPECT_FALSE(Input::Of(d.engine).GetButton(Action::Jump));
  d.key("F11", true);
  d.key("F11", false);
  EXPECT_EQ(ProbeLog(), (Log{"TapTarget.Down", "TapTarget.Up", "TapTarget.Click"}));
  ProbeLog().clear();
  d.key("F12", true);
  EXPECT_EQ(ProbeLog(), (Log{"HoldTarget.Down"}));
  d.key("F12", false);
  EXPECT_EQ(ProbeLog(), (Log{"HoldTarget.Down", "HoldTarget.Exit", "HoldTarget.Up"}));
  EXPECT_FALSE(d.engine.quitRequested());
  d.key("Escape", true);
  EXPECT_TRUE(d.engine.quitRequested());
}

TEST(DesktopControls, KeysWithoutTheirControlsDoNothing) {
  BindTestKeys();
  Engine engine;
  engine.LoadSceneNow(Scene(R"({"name": "Empty"})"), "test");
  DesktopControls& keys = DesktopControls::Of(engine);
  for (const char* k : {"W", "Space", "F11", "F12"}) {
    keys.OnKey(*KeyFromName(k), true);
    engine.Frame(1.0 / 60);
    keys.OnKey(*KeyFromName(k), false);
    engine.Frame(1.0 / 60);
  }
  EXPECT_FALSE(engine.quitRequested());
}

// The keys follow the input map: rebound, the old keys do nothing and the new ones act.
TEST(DesktopControls, TheKeysFollowTheInputMap) {
  Desk d;
  InputMap& map = Input::Of(d.engine).map();
  map.actionKeys[static_cast<size_t>(Action::Jump)] = {Key::J};
  map.axisKeys[static_cast<size_t>(Axis::Vertical)] = {{Key::K, Key::I}};
  const Input& input = Input::Of(d.engine);
  d.key("Space", true);
  d.key("W", true);
  EXPECT_FALSE(input.GetButton(Action::Jump));
  EXPECT_FLOAT_EQ(input.GetAxis(Axis::Vertical), 0);
  d.key("J", true);
  d.key("I", true);
  EXPECT_TRUE(input.GetButton(Action::Jump));
  EXPECT_FLOAT_EQ(input.GetAxis(Axis::Vertical), 1);
  EXPECT_FLOAT_EQ(d.stick().Vertical(), DesktopControls::kWalkReach);
  d.key("I", false);
  d.key("K", true);
  EXPECT_FLOAT_EQ(input.GetAxis(Axis::Vertical), -1);
}

TEST(DesktopControls, AKeyIsBoundOnce) {
  BindTestKeys();
  EXPECT_NO_THROW(BindTestKeys());  // the same binding again
  EXPECT_THROW(DesktopControls::Bind(Key::F11, "Other", DesktopControls::Press::Tap), std::logic_error);
}

// Without a window: the keys of an input script reach the controls as the window's keys do.
TEST(DesktopControls, AScriptsKeysPressTheControlsHeadless) {
  Desk d;
  InputScriptPlayer::Of(d.engine).Play(InputScript::Parse("0 key down W\n0 key down F12\n0.1 key up F12\n", "k.txt"));
  d.engine.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(d.stick().Vertical(), DesktopControls::kWalkReach);
  EXPECT_EQ(ProbeLog(), (Log{"HoldTarget.Down"}));
  for (int i = 0; i < 6; i++) d.engine.Frame(1.0 / 60);
  EXPECT_EQ(ProbeLog(), (Log{"HoldTarget.Down", "HoldTarget.Exit", "HoldTarget.Up"}));
}

}  // namespace
}  // namespace fc
