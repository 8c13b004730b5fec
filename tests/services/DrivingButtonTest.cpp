// The on-screen pedals and steering buttons: any of them under fingers at once, each axis the
// sum of its held controls, and an axis given back when a control is let go or hidden.
#include <vector>

#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "game/services/DrivingButton.h"
#include "tests/services/CarTestSupport.h"

namespace fc::cartest {
namespace {

struct Control {
  const char* name;
  float anchorX, offsetX;
  const char* axis;
  float value;
};
// Gas and brake hang from the right edge, steering from the left. Neighbours are 160 apart and 140
// wide, which leaves a gap of 20, so a touch at one centre hits only that control.
constexpr Control kControls[] = {{"Gas", 1, -100, "Vertical", 1}, {"Brake", 1, -260, "Vertical", -1},
                                 {"Left", 0, 100, "Horizontal", -1}, {"Right", 0, 260, "Horizontal", 1}};

Json Scene() {
  Json buttons = Json::array();
  for (const Control& c : kControls)
    buttons.push_back({{"name", c.name},
                       {"components",
                        {{"RectTransform", {{"anchorMin", {c.anchorX, 0, 0}}, {"anchorMax", {c.anchorX, 0, 0}},
                                            {"offset", {c.offsetX, 100, 0}}, {"size", {140, 140, 0}}}},
                         {"Image", Json::object()},
                         {"DrivingButton", {{"axis", c.axis}, {"value", c.value}}}}}});
  // The controls share the parent DriveControls, so that a test can hide them all at once.
  return CarScene(Json::array({{{"name", "Canvas"},
                                {"components", {{"Canvas", Json::object()}}},
                                {"children", {{{"name", "DriveControls"}, {"children", buttons}}}}}}));
}

struct Pedals : CarWorld {
  Pedals() : CarWorld(Scene()) { PointerRouter::Of(engine); }  // as the window makes it
  Vec2 At(const std::string& control) {
    return engine.FindByPath("Canvas/DriveControls/" + control)->GetComponent<RectTransform>()->screenRect().center();
  }
  void Press(int finger, const std::string& control) { Touch(finger, TouchPhase::Began, control); }
  void Lift(int finger, const std::string& control) { Touch(finger, TouchPhase::Ended, control); }
  // A touch takes effect in the frame run here, so each press or lift also moves the car on by one
  // physics step.
  void Touch(int finger, TouchPhase phase, const std::string& control) {
    Input::Of(engine).SetTouch(finger, phase, At(control));
    engine.Frame(kStep);
  }
  float Axis(const char* name) { return Input::Of(engine).GetAxis(*AxisFromName(name)); }
};

TEST(DrivingButton, EachAxisIsTheSumOfItsHeldControlsUnderAnyFingers) {
  struct Case {
    std::vector<const char*> held;
    float vertical, horizontal;
  };
  // The sums are signed: gas and brake together give 1 - 1 = 0, while left and gas act on separate
  // axes and leave -1 and 1.
  for (const Case& c : {Case{{"Gas"}, 1, 0}, Case{{"Brake"}, -1, 0}, Case{{"Gas", "Brake"}, 0, 0},
                        Case{{"Left", "Gas"}, 1, -1}, Case{{"Right", "Brake"}, -1, 1}, Case{{"Left", "Right"}, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.held.size() << " held, the first " << c.held[0]);
    Pedals w;
    // Fingers are numbered from 1 and go down one frame apart. The earlier ones are not sent
    // again, so the sum also shows that a resting finger keeps its control held.
    for (size_t f = 0; f < c.held.size(); f++) w.Press(int(f) + 1, c.held[f]);
    EXPECT_FLOAT_EQ(w.Axis("Vertical"), c.vertical);
    EXPECT_FLOAT_EQ(w.Axis("Horizontal"), c.horizontal);
    // Each finger lifts where it pressed, and both axes must end at exactly 0, with nothing left
    // over from the order of release.
    for (size_t f = 0; f < c.held.size(); f++) w.Lift(int(f) + 1, c.held[f]);
    EXPECT_FLOAT_EQ(w.Axis("Vertical"), 0);
    EXPECT_FLOAT_EQ(w.Axis("Horizontal"), 0);
  }
}

TEST(DrivingButton, GasAndSteeringUnderTwoFingersDriveTheCarRoundAndLettingGoGivesTheAxisBack) {
  Pedals w;
  w.Press(1, "Gas");
  w.Press(2, "Left");
  // Each call runs one frame, so this is 2 s of driving. Finger 2 sends nothing more, yet its
  // steering has to last for the car to turn.
  for (int i = 0; i < 100; i++) w.Touch(1, TouchPhase::Stationary, "Gas");
  EXPECT_GT(w.Position().z, 3);
  EXPECT_LT(w.Forward().x, -0.2f);  // turned to the left
  w.Lift(2, "Left");
  EXPECT_FLOAT_EQ(w.Axis("Horizontal"), 0);
  // Lifting the steering finger gives back only its own axis; the gas under finger 1 is still
  // held.
  EXPECT_FLOAT_EQ(w.Axis("Vertical"), 1);
  // Hidden under the finger, as when the player gets out: the gas is let go.
  w.engine.FindByPath("Canvas/DriveControls")->SetActive(false);
  // No frame runs between the hiding and this check, so the axis has to be given back by the
  // hiding itself, not by a later update.
  EXPECT_FLOAT_EQ(w.Axis("Vertical"), 0);
}

}  // namespace
}  // namespace fc::cartest
