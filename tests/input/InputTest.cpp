/*
 * Feeds key, button, axis and touch events to an engine's Input by hand, then runs frames to see
 * what is still reported. An event shows at once, before a frame has run; Frame then ages it,
 * clearing down and up edges and mouse movement but keeping what is held. So each check depends on
 * which side of a Frame call it stands. The last test counts physics steps instead, since one
 * frame may hold none or several of them.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

namespace fc {
namespace {

constexpr double kFrame = 1.0 / 60;

TEST(Input, KeyWentDownThisFrameThenIsHeld) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.SetKey(Key::F, true);
  EXPECT_TRUE(input.GetKey(Key::F));
  EXPECT_TRUE(input.GetKeyDown(Key::F));
  EXPECT_FALSE(input.GetKeyUp(Key::F));
  engine.Frame(kFrame);
  EXPECT_TRUE(input.GetKey(Key::F));
  EXPECT_FALSE(input.GetKeyDown(Key::F));
  input.SetKey(Key::F, false);
  EXPECT_FALSE(input.GetKey(Key::F));
  EXPECT_TRUE(input.GetKeyUp(Key::F));
  engine.Frame(kFrame);
  EXPECT_FALSE(input.GetKeyUp(Key::F));
  EXPECT_FALSE(input.GetKey(Key::Space));
}

TEST(Input, PressingAHeldKeyAgainIsNotANewPress) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.SetKey(Key::Space, true);
  // This frame clears the edge of the first press; without it the check below would see that one
  // and say nothing about the repeat.
  engine.Frame(kFrame);
  input.SetKey(Key::Space, true);
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
}

TEST(Input, ButtonsAndMouseButtonsHaveDownAndUpFrames) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.SetButton(Action::Jump, true);
  input.SetMouseButton(0, true);
  EXPECT_TRUE(input.GetButtonDown(Action::Jump));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  engine.Frame(kFrame);
  EXPECT_TRUE(input.GetButton(Action::Jump));
  EXPECT_FALSE(input.GetButtonDown(Action::Jump));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButton(2));
  // A release takes effect at once: the held state is already false in the same frame in which the
  // up edge shows.
  input.SetButton(Action::Jump, false);
  input.SetMouseButton(0, false);
  EXPECT_TRUE(input.GetButtonUp(Action::Jump));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
}

TEST(Input, AxesAreHeldMouseAxesLastOneFrame) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.SetAxis(Axis::Horizontal, 1);
  input.AddMouseMove(5, -2);
  // Moves within one frame add up: 5 + 1 = 6 across and -2 + 0 = -2 down, where SetAxis replaces
  // the value.
  input.AddMouseMove(1, 0);
  EXPECT_FLOAT_EQ(input.GetAxis(Axis::MouseX), 6);
  EXPECT_FLOAT_EQ(input.GetAxis(Axis::MouseY), -2);
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(input.GetAxis(Axis::Horizontal), 1);
  EXPECT_FLOAT_EQ(input.GetAxis(Axis::MouseX), 0);
  EXPECT_FLOAT_EQ(input.GetAxis(Axis::Vertical), 0);
  input.SetAxis(Axis::Horizontal, 3);
  EXPECT_FLOAT_EQ(input.GetAxis(Axis::Horizontal), 1);  // axes run -1..1
}

TEST(Input, TouchGoesThroughItsPhasesOneFrameEach) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.SetTouch(3, TouchPhase::Began, {900, 300});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(input.touches()[0].fingerId, 3);
  // No event comes for the finger, so it is the frame itself that turns Began into Stationary.
  engine.Frame(kFrame);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
  input.SetTouch(3, TouchPhase::Moved, {910, 296});
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(input.touches()[0].deltaPosition, (Vec2{10, -4}));
  // The delta runs from where the finger was when the frame began, (900, 300), not from the
  // previous event: 915 - 900 = 15 and 296 - 300 = -4.
  input.SetTouch(3, TouchPhase::Moved, {915, 296});
  EXPECT_EQ(input.touches()[0].deltaPosition, (Vec2{15, -4}));  // the frame's whole move
  engine.Frame(kFrame);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(input.touches()[0].deltaPosition, (Vec2{}));
  input.SetTouch(3, TouchPhase::Ended, {915, 296});
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
  // A lifted finger stays listed for the rest of its frame, so that Ended can be read, and the
  // next frame drops it.
  engine.Frame(kFrame);
  EXPECT_EQ(input.touchCount(), 0);
}

// The landing is shown first, at its own place, though the move and the lift have already come in.
// Those are held over to the next frame, which shows Ended with the delta 20 - 10 = 10; a quick
// tap thus loses neither phase.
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
  // Finger 5 lands first yet is listed second, so an index into touches() can shift as fingers
  // come and go; the id is what stays with a finger.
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
  // Canceled leaves the list after its frame just as Ended does, and finger 2 stays.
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

// Names match whole and by case: "Spacee" and "f" give no key rather than a near one.
TEST(Input, KnowsItsKeyNames) {
  EXPECT_EQ(KeyFromName("F"), Key::F);
  EXPECT_EQ(KeyFromName("LeftShift"), Key::LeftShift);
  EXPECT_EQ(KeyFromName("Escape"), Key::Escape);
  EXPECT_EQ(KeyFromName("0"), Key::Digit0);
  EXPECT_EQ(KeyFromName("F12"), Key::F12);
  EXPECT_EQ(KeyFromName("Right"), Key::Right);
  EXPECT_EQ(KeyFromName("Spacee"), std::nullopt);
  EXPECT_EQ(KeyFromName("f"), std::nullopt);
  // Every key, action and axis is found by its own name (the name tables follow the enums).
  for (size_t k = 0; k < kKeyCount; k++) EXPECT_EQ(KeyFromName(KeyName(Key(k))), Key(k)) << KeyName(Key(k));
  for (size_t a = 0; a < kActionCount; a++) EXPECT_EQ(ActionFromName(ActionName(Action(a))), Action(a));
  for (size_t a = 0; a < kAxisCount; a++) EXPECT_EQ(AxisFromName(AxisName(Axis(a))), Axis(a));
  EXPECT_EQ(AxisFromName("Mouse X"), Axis::MouseX);
}

// Counts the physics steps that see R gone down since the step before.
class StepKeyProbe : public Component {
  FC_COMPONENT(StepKeyProbe, Component)
 public:
  int seen = 0, steps = 0;
  void FixedUpdate() override {
    steps++;
    // A step that sees the press adds 1, so seen above 1 would mean the same press was acted on
    // twice.
    seen += Input::Of(engine()).GetKeyDownSinceStep(Key::R);
  }
};
void StepKeyProbe::Bind(ClassBuilder<StepKeyProbe>&) {}

// The cases rest on a step of 0.02 s. With frames of 0.001 and 0.02 the first runs no step, so the
// press must outlast that frame and wait for the second. With one frame of 0.06 three steps run
// and the first alone may see it.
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
    // Steps already run by the warm-up frame are taken off; seen needs no such baseline, as the
    // key is not down yet.
    const int stepsBefore = probe->steps;
    Input::Of(engine).SetKey(Key::R, true);
    for (double dt : c.frames) engine.Frame(dt);
    EXPECT_EQ(probe->steps - stepsBefore, c.steps);
    EXPECT_EQ(probe->seen, 1);
  }
}

}  // namespace
}  // namespace fc
