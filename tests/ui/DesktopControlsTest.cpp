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

[[maybe_unused]] const bool kBound = DesktopControls::Bind("F11", "TapTarget", DesktopControls::Press::Tap) &&
                                     DesktopControls::Bind("F12", "HoldTarget", DesktopControls::Press::Hold);

Json Scene(const std::string& objects) { return Json::parse(R"({"name": "Keys", "objects": [)" + objects + "]}"); }

struct Desk {
  Engine engine;
  DesktopControls& keys = DesktopControls::Of(engine);
  Desk() {
    ProbeLog().clear();
    Input::Of(engine).screenSize = {1000, 500};
    engine.LoadSceneNow(Scene(R"({"name": "Stick", "tag": "Joystick", "components": {"RectTransform": {}, "Joystick": {}}},
        {"name": "TapTarget", "components": {"RectTransform": {}, "IoPointerProbe": {}}},
        {"name": "HoldTarget", "components": {"RectTransform": {}, "IoPointerProbe": {}}})"),
                        "test");
  }
  Joystick& stick() { return *engine.FindActiveByName("Stick")->GetComponent<Joystick>(); }
  void key(const char* k, bool down) { keys.OnKey(k, down); }
};

TEST(DesktopControls, WasdPushTheJoystickAndSetTheAxes) {
  Desk d;
  d.key("W", true);
  EXPECT_FLOAT_EQ(d.stick().Vertical(), 1);
  EXPECT_FLOAT_EQ(d.stick().Horizontal(), 0);
  EXPECT_FLOAT_EQ(Input::Of(d.engine).GetAxis("Vertical"), 1);
  d.key("D", true);
  EXPECT_NEAR(d.stick().Horizontal(), std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(d.stick().Vertical(), std::sqrt(0.5f), 1e-5f);
  d.key("W", false);
  d.key("A", true);  // left and right cancel
  EXPECT_FLOAT_EQ(d.stick().Horizontal(), 0);
  d.key("S", true);
  EXPECT_FLOAT_EQ(d.stick().Vertical(), -1);
  d.key("A", false);
  d.key("D", false);
  d.key("S", false);
  EXPECT_FLOAT_EQ(d.stick().Horizontal(), 0);
  EXPECT_FLOAT_EQ(d.stick().Vertical(), 0);
  EXPECT_FLOAT_EQ(Input::Of(d.engine).GetAxis("Horizontal"), 0);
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
  EXPECT_FLOAT_EQ(d.stick().Vertical(), 1);
}

TEST(DesktopControls, BoundKeysTapOrHoldTheirControlsAndEscapeQuits) {
  Desk d;
  d.key("Space", true);
  EXPECT_TRUE(Input::Of(d.engine).GetButton("Jump"));
  d.key("Space", false);
  EXPECT_FALSE(Input::Of(d.engine).GetButton("Jump"));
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
  Engine engine;
  engine.LoadSceneNow(Scene(R"({"name": "Empty"})"), "test");
  DesktopControls& keys = DesktopControls::Of(engine);
  for (const char* k : {"W", "Space", "F11", "F12"}) {
    keys.OnKey(k, true);
    engine.Frame(1.0 / 60);
    keys.OnKey(k, false);
    engine.Frame(1.0 / 60);
  }
  EXPECT_FALSE(engine.quitRequested());
}

TEST(DesktopControls, AKeyIsBoundOnce) {
  EXPECT_THROW(DesktopControls::Bind("F11", "Other", DesktopControls::Press::Tap), std::logic_error);
}

// Without a window: the keys of an input script reach the controls as the window's keys do.
TEST(DesktopControls, AScriptsKeysPressTheControlsHeadless) {
  Desk d;
  InputScriptPlayer::Of(d.engine).Play(InputScript::Parse("0 key down W\n0 key down F12\n0.1 key up F12\n", "k.txt"));
  d.engine.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(d.stick().Vertical(), 1);
  EXPECT_EQ(ProbeLog(), (Log{"HoldTarget.Down"}));
  for (int i = 0; i < 6; i++) d.engine.Frame(1.0 / 60);
  EXPECT_EQ(ProbeLog(), (Log{"HoldTarget.Down", "HoldTarget.Exit", "HoldTarget.Up"}));
}

}  // namespace
}  // namespace fc
