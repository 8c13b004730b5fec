#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

namespace fc {
namespace {

constexpr double kFrame = 1.0 / 60;

TEST(Input, KeyWentDownThisFrameThenIsHeld) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.SetKey("F", true);
  EXPECT_TRUE(input.GetKey("F"));
  EXPECT_TRUE(input.GetKeyDown("F"));
  EXPECT_FALSE(input.GetKeyUp("F"));
  engine.Frame(kFrame);
  EXPECT_TRUE(input.GetKey("F"));
  EXPECT_FALSE(input.GetKeyDown("F"));
  input.SetKey("F", false);
  EXPECT_FALSE(input.GetKey("F"));
  EXPECT_TRUE(input.GetKeyUp("F"));
  engine.Frame(kFrame);
  EXPECT_FALSE(input.GetKeyUp("F"));
  EXPECT_FALSE(input.GetKey("Space"));
}

TEST(Input, PressingAHeldKeyAgainIsNotANewPress) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.SetKey("Space", true);
  engine.Frame(kFrame);
  input.SetKey("Space", true);
  EXPECT_FALSE(input.GetKeyDown("Space"));
}

TEST(Input, ButtonsAndMouseButtonsHaveDownAndUpFrames) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.SetButton("Jump", true);
  input.SetMouseButton(0, true);
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  engine.Frame(kFrame);
  EXPECT_TRUE(input.GetButton("Jump"));
  EXPECT_FALSE(input.GetButtonDown("Jump"));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButton(2));
  input.SetButton("Jump", false);
  input.SetMouseButton(0, false);
  EXPECT_TRUE(input.GetButtonUp("Jump"));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
}

TEST(Input, AxesAreHeldMouseAxesLastOneFrame) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.SetAxis("Horizontal", 1);
  input.AddMouseMove(5, -2);
  input.AddMouseMove(1, 0);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 6);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -2);
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0);
  input.SetAxis("Horizontal", 3);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1);  // axes run -1..1
}

TEST(Input, TouchGoesThroughItsPhasesOneFrameEach) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.SetTouch(3, TouchPhase::Began, {900, 300});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(input.touches()[0].fingerId, 3);
  engine.Frame(kFrame);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
  input.SetTouch(3, TouchPhase::Moved, {910, 296});
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(input.touches()[0].deltaPosition, (Vec2{10, -4}));
  input.SetTouch(3, TouchPhase::Moved, {915, 296});
  EXPECT_EQ(input.touches()[0].deltaPosition, (Vec2{15, -4}));  // the frame's whole move
  engine.Frame(kFrame);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(input.touches()[0].deltaPosition, (Vec2{}));
  input.SetTouch(3, TouchPhase::Ended, {915, 296});
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
  engine.Frame(kFrame);
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, AFingerThatLandsAndLiftsBetweenFramesShowsBothPhases) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.SetTouch(1, TouchPhase::Began, {10, 10});
  input.SetTouch(1, TouchPhase::Moved, {20, 10});
  input.SetTouch(1, TouchPhase::Ended, {20, 10});
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Began);
  EXPECT_EQ(input.FindTouch(1)->position, (Vec2{10, 10}));
  engine.Frame(kFrame);
  ASSERT_NE(input.FindTouch(1), nullptr);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Ended);
  EXPECT_EQ(input.FindTouch(1)->deltaPosition, (Vec2{10, 0}));
  engine.Frame(kFrame);
  EXPECT_EQ(input.FindTouch(1), nullptr);
}

TEST(Input, TouchesAreListedInFingerOrderAndCancelEndsOne) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.SetTouch(5, TouchPhase::Began, {1, 1});
  input.SetTouch(2, TouchPhase::Began, {2, 2});
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touches()[0].fingerId, 2);
  EXPECT_EQ(input.touches()[1].fingerId, 5);
  engine.Frame(kFrame);
  input.SetTouch(5, TouchPhase::Canceled, {1, 1});
  EXPECT_EQ(input.FindTouch(5)->phase, TouchPhase::Canceled);
  input.SetTouch(2, TouchPhase::Stationary, {2, 2});
  EXPECT_EQ(input.FindTouch(2)->phase, TouchPhase::Stationary);
  engine.Frame(kFrame);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].fingerId, 2);
}

TEST(Input, LiftingAFingerThatNeverLandedChangesNothing) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.SetTouch(4, TouchPhase::Ended, {1, 1});
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, KnowsItsKeyNames) {
  EXPECT_TRUE(Input::IsKeyName("F"));
  EXPECT_TRUE(Input::IsKeyName("LeftShift"));
  EXPECT_TRUE(Input::IsKeyName("Escape"));
  EXPECT_FALSE(Input::IsKeyName("Spacee"));
  EXPECT_FALSE(Input::IsKeyName("f"));
}

// Counts the physics steps that see R gone down since the step before.
class StepKeyProbe : public Component {
  FC_COMPONENT(StepKeyProbe, Component)
 public:
  int seen = 0, steps = 0;
  void FixedUpdate() override {
    steps++;
    seen += Input::Of(engine()).GetKeyDownSinceStep("R");
  }
};
void StepKeyProbe::Bind(ClassBuilder<StepKeyProbe>&) {}

TEST(Input, APressCountsInExactlyOnePhysicsStepTheFirstAfterIt) {
  struct Case {
    const char* what;
    std::vector<double> frames;  // after the press
    int steps;
  };
  for (const Case& c : {Case{"a frame without a step, then one", {0.001, 0.02}, 1},
                        Case{"one frame of three steps", {0.06}, 3}, Case{"two frames of a step", {0.02, 0.02}, 2}}) {
    SCOPED_TRACE(c.what);
    Engine engine;
    auto* probe = engine.CreateObject("Probe")->AddComponent<StepKeyProbe>();
    engine.Frame(0.02);
    const int stepsBefore = probe->steps;
    Input::Of(engine).SetKey("R", true);
    for (double dt : c.frames) engine.Frame(dt);
    EXPECT_EQ(probe->steps - stepsBefore, c.steps);
    EXPECT_EQ(probe->seen, 1);
  }
}

}  // namespace
}  // namespace fc
