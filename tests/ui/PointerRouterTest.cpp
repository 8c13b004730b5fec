/*
 * Drives PointerRouter through a real Engine: a test sets touches, mouse or keys on Input, runs a
 * frame, then compares the exact order of lines in the probes' shared log or asks the router for
 * its view. Input has to be set before the frame that is to see it. Routing gives most tests a
 * fresh engine with the common scene loaded and the log emptied, so it is built before the first
 * input. The last three tests leave the log aside and check the router's queries on pressable
 * controls, open panels and shown rectangles.
 */
#include "engine/ui/PointerRouter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "engine/input/Input.h"
#include "engine/ui/DesktopControls.h"
#include "engine/ui/Widgets.h"
#include "tests/ui/PointerProbe.h"

namespace fc {
namespace {

// The 1.0 keeps the division in floating point; 1 / 60 would give a step of zero.
constexpr double kFrame = 1.0 / 60;

// Screen 1000 x 500. "Left" covers x 0..200, y 0..200; "Right" x 800..1000, y 0..200;
// "Panel" (an image) x 300..700, y 100..400 with "Ok" (a probe) x 450..550, y 200..300 on it, whose
// "Icon" child (an image) covers its middle.
Json Scene() {
  // An offset places the centre of a rectangle, measured from its anchor: "Panel" at 500 with
  // width 400 covers 300..700. "Ok" and "Icon" give no offset and sit on their parent's centre
  // (500, 250), so "Icon" covers x 475..525, y 225..275. The order of the children matters, since
  // later tests reach "Left" as child 0 and "Panel" as child 2.
  return Json::parse(R"({"name": "UI", "objects": [
    {"name": "Canvas", "components": {"Canvas": {"screenMatchMode": "ConstantPixelSize"}, "RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]}},
     "children": [
      {"name": "Left", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "offset": [100, 100, 0], "size": [200, 200, 0]},
        "IoPointerProbe": {}}},
      {"name": "Right", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "offset": [900, 100, 0], "size": [200, 200, 0]},
        "IoPointerProbe": {}}},
      {"name": "Panel", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "offset": [500, 250, 0], "size": [400, 300, 0]},
        "Image": {}},
       "children": [
        {"name": "Ok", "components": {"RectTransform": {"size": [100, 100, 0]}, "IoPointerProbe": {}},
         "children": [{"name": "Icon", "components": {"RectTransform": {"size": [50, 50, 0]}, "Image": {}}}]}]},
      {"name": "Label", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "offset": [100, 400, 0], "size": [100, 100, 0]}}}]}]})");
}

// Members are initialised in the order they are declared, so the engine has to stay first: the two
// references are obtained from it.
struct Routing {
  Engine engine;
  Input& input = Input::Of(engine);
  PointerRouter& router = PointerRouter::Of(engine);
  Routing() {
    // The log is static and outlives each test, so lines left by an earlier one would break the
    // exact comparisons.
    ProbeLog().clear();
    input.screenSize = {1000, 500};
    // The objects can be found and hit as soon as this returns; some tests query the router
    // without running a frame.
    engine.LoadSceneNow(Scene(), "test");
  }
  void frame() { engine.Frame(kFrame); }
  void touch(int id, TouchPhase phase, Vec2 p) { input.SetTouch(id, phase, p); }
};

using Log = std::vector<std::string>;

// Fixes the order within one frame: Enter comes before Down, and on lifting Up comes before Click,
// with Exit last.
TEST(PointerRouter, ATapPressesReleasesAndClicksTheControlThenExits) {
  Routing r;
  r.touch(1, TouchPhase::Began, {100, 100});
  r.frame();
  EXPECT_EQ(ProbeLog(), (Log{"Left.Enter", "Left.Down"}));
  EXPECT_TRUE(r.router.IsFingerOwned(1));
  EXPECT_EQ(r.router.OwnerOf(1), r.engine.FindActiveByName("Left"));
  r.touch(1, TouchPhase::Ended, {100, 100});
  r.frame();
  EXPECT_EQ(ProbeLog(), (Log{"Left.Enter", "Left.Down", "Left.Up", "Left.Click", "Left.Exit"}));
  // Ownership is checked as gone only after one more frame, not in the frame that handles the
  // lift.
  r.frame();
  EXPECT_FALSE(r.router.IsFingerOwned(1));
}

// Five resting frames must add no line to the log, so a stationary finger sends no Drag and no
// second Enter, yet it stays owned throughout.
TEST(PointerRouter, TheFingerIsTheControlsWhileItRestsAndExitComesWhenItLifts) {
  Routing r;
  r.touch(2, TouchPhase::Began, {900, 100});
  r.frame();
  for (int i = 0; i < 5; i++) {
    r.touch(2, TouchPhase::Stationary, {900, 100});
    r.frame();
    EXPECT_TRUE(r.router.IsFingerOwned(2));
  }
  EXPECT_EQ(ProbeLog(), (Log{"Right.Enter", "Right.Down"}));
  r.touch(2, TouchPhase::Ended, {900, 100});
  r.frame();
  EXPECT_EQ(ProbeLog().back(), "Right.Exit");
}

// The control that was pressed keeps receiving the finger's events wherever it goes. The move to
// (950, 150) is still inside and gives Drag alone; (900, 300) is past the edge at y 200 and gives
// Drag, then Exit. Lifting there sends Up without Click, and no second Exit.
TEST(PointerRouter, SlidingOffAControlExitsAndLiftingThereDoesNotClick) {
  Routing r;
  r.touch(1, TouchPhase::Began, {900, 100});
  r.frame();
  r.touch(1, TouchPhase::Moved, {950, 150});
  r.frame();
  r.touch(1, TouchPhase::Moved, {900, 300});  // off the control
  r.frame();
  EXPECT_TRUE(r.router.IsFingerOwned(1));  // still its finger
  r.touch(1, TouchPhase::Ended, {900, 300});
  r.frame();
  EXPECT_EQ(ProbeLog(), (Log{"Right.Enter", "Right.Down", "Right.Drag", "Right.Drag", "Right.Exit", "Right.Up"}));
  auto* right = r.engine.FindActiveByName("Right")->GetComponent<IoPointerProbe>();
  // Each event overwrites the probe's last one, so this is the Up event, still carrying the id of
  // the touch.
  EXPECT_EQ(right->last.pointerId, 1);
}

// Whether a lift clicks depends on where the finger is at that moment, not on whether it left in
// between. In a frame that moves the finger across the edge, Drag is logged before the Exit or
// Enter it causes.
TEST(PointerRouter, ComingBackOverTheControlEntersAgainAndClicks) {
  Routing r;
  r.touch(1, TouchPhase::Began, {900, 100});
  r.frame();
  r.touch(1, TouchPhase::Moved, {900, 300});
  r.frame();
  r.touch(1, TouchPhase::Moved, {900, 120});
  r.frame();
  r.touch(1, TouchPhase::Ended, {900, 120});
  r.frame();
  EXPECT_EQ(ProbeLog(), (Log{"Right.Enter", "Right.Down", "Right.Drag", "Right.Exit", "Right.Drag", "Right.Enter",
                             "Right.Up", "Right.Click", "Right.Exit"}));
}

// The owner is settled when the finger lands. Landing at y 450 hits nothing, so sliding over
// "Right" afterwards gives not even an Enter, and lifting there gives no Up or Click.
TEST(PointerRouter, AFingerThatLandsElsewhereIsNotOwnedAndPressesNothing) {
  Routing r;
  r.touch(3, TouchPhase::Began, {900, 450});  // nothing there
  r.frame();
  EXPECT_FALSE(r.router.IsFingerOwned(3));
  r.touch(3, TouchPhase::Moved, {900, 100});  // over Right now
  r.frame();
  r.touch(3, TouchPhase::Ended, {900, 100});
  r.frame();
  EXPECT_TRUE(ProbeLog().empty());
}

TEST(PointerRouter, TwoFingersOnTwoControlsAreRoutedApart) {
  Routing r;
  r.touch(1, TouchPhase::Began, {100, 100});
  r.touch(2, TouchPhase::Began, {900, 100});
  // This third finger lands on empty screen, so it must stay unowned while the other two are owned
  // in the same frame.
  r.touch(3, TouchPhase::Began, {800, 450});
  r.frame();
  EXPECT_TRUE(r.router.IsFingerOwned(1));
  EXPECT_TRUE(r.router.IsFingerOwned(2));
  EXPECT_FALSE(r.router.IsFingerOwned(3));
  // Only finger 2 gets a new phase here. Finger 1 stays down and must add nothing, so the last
  // three lines all belong to "Right".
  r.touch(2, TouchPhase::Ended, {900, 100});
  r.frame();
  EXPECT_EQ(ProbeLog(), (Log{"Left.Enter", "Left.Down", "Right.Enter", "Right.Down", "Right.Up", "Right.Click",
                             "Right.Exit"}));
}

TEST(PointerRouter, ACancelledTouchReleasesWithoutAClick) {
  Routing r;
  r.touch(1, TouchPhase::Began, {100, 100});
  r.frame();
  // The point is still over "Left", where an Ended touch would click, so it is the phase alone
  // that withholds the click. Up and Exit are still sent, leaving the control neither pressed nor
  // entered.
  r.touch(1, TouchPhase::Canceled, {100, 100});
  r.frame();
  EXPECT_EQ(ProbeLog(), (Log{"Left.Enter", "Left.Down", "Left.Up", "Left.Exit"}));
}

// An image that is hit hands the pointer to a control above it in the hierarchy: "Icon" gives
// "Ok". The panel's image has no such control above it, so the panel itself is the answer and
// stops the pointer from reaching anything behind it.
TEST(PointerRouter, TheTopmostControlTakesThePointerAndImagesPassItToTheirControl) {
  Routing r;
  EXPECT_EQ(r.router.ControlAt({500, 250}), r.engine.FindActiveByName("Canvas/Panel/Ok"));  // on the icon: its button
  EXPECT_EQ(r.router.ControlAt({460, 210}), r.engine.FindActiveByName("Canvas/Panel/Ok"));
  EXPECT_EQ(r.router.ControlAt({320, 120}), r.engine.FindActiveByName("Canvas/Panel"));  // the panel blocks
  EXPECT_EQ(r.router.ControlAt({100, 400}), nullptr);  // a bare rectangle catches nothing
  EXPECT_EQ(r.router.ControlAt({900, 450}), nullptr);  // the canvas itself neither
  EXPECT_TRUE(r.router.IsOverControl({320, 120}));
  EXPECT_FALSE(r.router.IsOverControl({900, 450}));
  r.touch(1, TouchPhase::Began, {500, 250});
  r.frame();
  EXPECT_EQ(ProbeLog(), (Log{"Ok.Enter", "Ok.Down"}));
  // Finger 1 is still down on "Ok" here. The panel has no probe, so owning the second finger
  // leaves the log at its two lines.
  r.touch(2, TouchPhase::Began, {320, 120});
  r.frame();
  EXPECT_TRUE(r.router.IsFingerOwned(2));  // by the panel, which does nothing with it
  EXPECT_EQ(ProbeLog().size(), 2u);
}

TEST(PointerRouter, LaterInTheHierarchyLiesOnTopAndAHigherCanvasAboveThat) {
  // The layers are built so that one point tells them apart: "Cover" spans 75..125 on both axes
  // and "Popup" 95..105, so (100, 100) lies in both and in "Left", while (20, 20) lies in "Left"
  // alone.
  Json scene = Scene();
  // A second control over "Left", later in the hierarchy.
  scene["objects"][0]["children"].push_back(Json::parse(
      R"({"name": "Cover", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "offset": [100, 100, 0], "size": [50, 50, 0]}, "IoPointerProbe": {}}})"));
  Routing r;
  r.engine.LoadSceneNow(scene, "test");
  EXPECT_EQ(r.router.ControlAt({100, 100}), r.engine.FindActiveByName("Cover"));
  EXPECT_EQ(r.router.ControlAt({20, 20}), r.engine.FindActiveByName("Left"));
  // A canvas listed first but sorted higher wins.
  scene["objects"].insert(scene["objects"].begin(), Json::parse(R"({"name": "Top", "components": {"Canvas": {"sortOrder": 5, "screenMatchMode": "ConstantPixelSize"}},
      "children": [{"name": "Popup", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "offset": [100, 100, 0], "size": [10, 10, 0]}, "IoPointerProbe": {}}}]})"));
  r.engine.LoadSceneNow(scene, "test");
  // List order alone would put "Top" underneath, as it now comes first; its sortOrder of 5
  // outweighs that.
  EXPECT_EQ(r.router.ControlAt({100, 100}), r.engine.FindActiveByName("Top/Popup"));
  // Hidden or see-through controls are passed over.
  r.engine.FindActiveByName("Top/Popup")->SetActive(false);
  // The layers are taken away one at a time with no frame in between, so ControlAt has to answer
  // from the current state of the objects, not from what the last frame saw.
  EXPECT_EQ(r.router.ControlAt({100, 100}), r.engine.FindActiveByName("Cover"));
  r.engine.FindActiveByName("Cover")->GetComponent<RectTransform>()->raycastTarget = false;
  EXPECT_EQ(r.router.ControlAt({100, 100}), r.engine.FindActiveByName("Canvas/Left"));
}

// The mouse has no phases of its own: pressing acts as landing, a changed position while held as a
// move, and letting go as lifting. The release happens without movement, so there is one Drag and
// not two.
TEST(PointerRouter, TheMouseIsOneMoreFinger) {
  Routing r;
  r.input.mousePosition = {100, 100};
  r.input.SetMouseButton(0, true);
  r.frame();
  EXPECT_TRUE(r.router.IsFingerOwned(PointerRouter::kMouseFinger));
  r.input.mousePosition = {120, 110};
  r.frame();
  r.input.SetMouseButton(0, false);
  r.frame();
  EXPECT_EQ(ProbeLog(), (Log{"Left.Enter", "Left.Down", "Left.Drag", "Left.Up", "Left.Click", "Left.Exit"}));
  // A click quicker than a frame still clicks.
  ProbeLog().clear();
  // Both changes happen before the frame, so the button is already up when it runs. Looking only
  // at the current button state would miss the click; the press and the release must each be
  // noticed, and the whole sequence comes out of one frame.
  r.input.mousePosition = {900, 100};
  r.input.SetMouseButton(0, true);
  r.input.SetMouseButton(0, false);
  r.frame();
  EXPECT_EQ(ProbeLog(), (Log{"Right.Enter", "Right.Down", "Right.Up", "Right.Click", "Right.Exit"}));
}

TEST(PointerRouter, RoutingTwiceInAFrameRoutesNothingTwice) {
  Routing r;
  r.touch(1, TouchPhase::Began, {100, 100});
  // The touch is still marked Began on both calls and when the frame runs, so the same landing
  // could be taken for a new press each time. It must be logged once.
  r.router.Route();
  r.router.Route();
  r.frame();
  EXPECT_EQ(ProbeLog(), (Log{"Left.Enter", "Left.Down"}));
}

// The stick is centred on (200, 200) and reaches 100 to each side. A finger at (200, 250) is 50
// above the centre, so Vertical is 50 / 100 = 0.5; at (300, 200) Horizontal is 100 / 100 = 1. This
// scene has no Canvas, yet the stick is still given its finger.
TEST(PointerRouter, DrivesTheJoystickAndASprintStyleLatch) {
  Json scene = Json::parse(R"({"name": "Stick", "objects": [
    {"name": "Stick", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "offset": [200, 200, 0], "size": [200, 200, 0]},
     "Joystick": {}}}]})");
  Routing r;
  r.engine.LoadSceneNow(scene, "test");
  auto* stick = r.engine.FindActiveByName("Stick")->GetComponent<Joystick>();
  r.touch(1, TouchPhase::Began, {200, 250});
  r.frame();
  EXPECT_FLOAT_EQ(stick->Vertical(), 0.5f);
  r.touch(1, TouchPhase::Moved, {300, 200});
  r.frame();
  EXPECT_FLOAT_EQ(stick->Horizontal(), 1);
  EXPECT_FLOAT_EQ(stick->Vertical(), 0);
  // The finger is 400 from the centre, four times the reach, so this also checks that the value is
  // held at 1.
  r.touch(1, TouchPhase::Moved, {600, 200});  // far off the control: still its finger
  r.frame();
  EXPECT_FLOAT_EQ(stick->Horizontal(), 1);
  // Lifting outside the control must still reach the stick, or it would stay pushed to the right.
  r.touch(1, TouchPhase::Ended, {600, 200});
  r.frame();
  EXPECT_FLOAT_EQ(stick->Horizontal(), 0);
  EXPECT_FLOAT_EQ(stick->Vertical(), 0);
}

// The finger outlives its control. The later move and lift must not be sent to the destroyed
// object, so the log ends at Down, with no Drag, Up or Exit.
TEST(PointerRouter, AControlDestroyedUnderAFingerIsForgotten) {
  Routing r;
  r.touch(1, TouchPhase::Began, {100, 100});
  r.frame();
  r.engine.Destroy(r.engine.FindActiveByName("Left"));
  r.frame();
  r.touch(1, TouchPhase::Moved, {110, 100});
  r.frame();
  r.touch(1, TouchPhase::Ended, {110, 100});
  r.frame();
  EXPECT_EQ(ProbeLog(), (Log{"Left.Enter", "Left.Down"}));
}


}  // namespace

// A toggle kind of this test: on while its field says so.
class IoToggleProbe : public Component {
  FC_COMPONENT(IoToggleProbe, Component)
 public:
  // Set directly by the test and read back through ToggleIsOn; pressing the control does not
  // change it.
  bool on = false;
};
void IoToggleProbe::Bind(ClassBuilder<IoToggleProbe>& c) { c.field("on", &IoToggleProbe::on); }
namespace {
// The cast is unchecked. It holds because the function is registered for IoToggleProbe's class
// only; registering it for another class would read the wrong type.
bool ToggleIsOn(const Component& c) { return static_cast<const IoToggleProbe&>(c).on; }

// Screen 1000 x 500: buttons "A" x 0..200 and "B" x 300..500 (both y 0..200), the toggle x 600..800,
// and a plain image "Label" x 0..200, y 300..500.
TEST(PointerRouter, PressableControlsShowHoveredPressedAndOn) {
  // The component has to be registered before a scene that names it is loaded. The key binding
  // finds its target by the object name "Toggle", so that name must match the scene below.
  RegisterComponents<IoToggleProbe>();
  PointerRouter::AddPressable(IoToggleProbe::StaticClass(), ToggleIsOn);
  DesktopControls::Bind(Key::F9, "Toggle", DesktopControls::Press::Tap);
  Engine engine;
  Input& input = Input::Of(engine);
  input.screenSize = {1000, 500};
  engine.LoadSceneNow(Json::parse(R"({"name": "UI", "objects": [
    {"name": "Canvas", "components": {"Canvas": {"screenMatchMode": "ConstantPixelSize"}, "RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]}},
     "children": [
      {"name": "A", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "offset": [100, 100, 0], "size": [200, 200, 0]}, "Button": {}}},
      {"name": "B", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "offset": [400, 100, 0], "size": [200, 200, 0]}, "Button": {}}},
      {"name": "Toggle", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "offset": [700, 100, 0], "size": [200, 200, 0]}, "IoToggleProbe": {}}},
      {"name": "Label", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "offset": [100, 400, 0], "size": [200, 200, 0]}, "Image": {}}}]}]})"),
                      "test");
  PointerRouter& router = PointerRouter::Of(engine);
  // Looks the object up on each call and dereferences it at once, so the name must belong to an
  // active object.
  auto state = [&](const char* name) { return router.StateOf(*engine.FindActiveByName(name)); };
  auto toggle = [&](bool on) { engine.FindActiveByName("Toggle")->GetComponent<IoToggleProbe>()->on = on; };
  // Sets mouseInWindow and nothing sets it back, so the step with the pointer outside the window
  // has to come first and writes only the position.
  auto mouseAt = [&](Vec2 p) {
    input.mousePosition = p;
    input.mouseInWindow = true;
  };
  // The steps share one engine and each starts from the input the one before left behind, so they
  // can't be reordered or run alone. What a step doesn't name must be neither hovered nor pressed.
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* hovered;  // the one control hovered, or nullptr
    const char* pressed;  // the one control pressed, or nullptr
  };
  // While the button is held nothing is hovered: pressing A moves it from hovered to pressed,
  // dragging onto B clears both without touching B, and coming back presses A again. From the
  // release over B on, the mouse stays at (400, 100), which is why B is hovered again once the
  // capture ends. The key presses the toggle without disturbing that hover.
  const Step steps[] = {
      {"the pointer outside the window", [&] { input.mousePosition = {100, 100}; }, nullptr, nullptr},
      {"resting on A", [&] { mouseAt({100, 100}); }, "A", nullptr},
      {"on an image, which is no control", [&] { mouseAt({100, 400}); }, nullptr, nullptr},
      {"pressing A", [&] { mouseAt({100, 100}), input.SetMouseButton(0, true); }, nullptr, "A"},
      {"held and dragged onto B", [&] { mouseAt({400, 100}); }, nullptr, nullptr},
      {"back over A", [&] { mouseAt({150, 100}); }, nullptr, "A"},
      {"let go over B", [&] { mouseAt({400, 100}), input.SetMouseButton(0, false); }, "B", nullptr},
      {"captured for mouse-look", [&] { input.pointerCaptured = true; }, nullptr, nullptr},
      {"a finger on B while the mouse is captured", [&] { input.SetTouch(1, TouchPhase::Began, {450, 50}); }, nullptr, "B"},
      {"the finger lifted, the mouse free again",
       [&] { input.SetTouch(1, TouchPhase::Ended, {450, 50}), input.pointerCaptured = false; }, "B", nullptr},
      {"the toggle's key held", [&] { input.SetKey(Key::F9, true); }, "B", "Toggle"},
      {"the key let go", [&] { input.SetKey(Key::F9, false); }, "B", nullptr},
  };
  for (const Step& step : steps) {
    step.act();
    engine.Frame(kFrame);
    for (const char* name : {"A", "B", "Toggle"}) {
      const PointerRouter::ControlState s = state(name);
      EXPECT_TRUE(s.pressable) << name;
      // The null check comes first because a std::string can't be built from a null pointer. With
      // nullptr the expected value is false for all three controls.
      EXPECT_EQ(s.hovered, step.hovered && std::string(step.hovered) == name) << step.what << ": " << name;
      EXPECT_EQ(s.pressed, step.pressed && std::string(step.pressed) == name) << step.what << ": " << name;
    }
  }
  EXPECT_FALSE(state("Label").pressable);
  // Still off although its key was pressed and let go above: the state follows the field, not the
  // presses.
  EXPECT_FALSE(state("Toggle").on);
  toggle(true);
  // No frame runs after the change, so StateOf has to read the field when it is asked.
  EXPECT_TRUE(state("Toggle").on);
  EXPECT_FALSE(state("A").on);  // a button is no toggle
}

// Loads the scene with a change made to it, runs a frame, then acts on it.
void LoadChanged(Routing& r, const std::function<void(Json&)>& change, const std::function<void(Engine&)>& act) {
  // The first callback edits the JSON before loading and must not be empty; the second works on
  // live objects and may be null. No frame follows it, so callers see the state right after the
  // action, for instance an object marked for destruction but not yet gone through a frame.
  Json scene = Scene();
  change(scene);
  r.engine.LoadSceneNow(scene, "test");
  r.frame();
  if (act) act(r.engine);
}

// A panel is open while a shown object under a canvas that takes pointers, not pressable itself
// (the panel's image), holds a shown pressable control.
TEST(PointerRouter, APanelIsOpenWhileItHoldsAShownPressableControl) {
  // Merged into an object's components with update, which keeps those already there: "Ok" then has
  // both its probe and a button.
  const Json button = {{"Button", Json::object()}};
  // The return type is spelled out because a plain auto would return a copy, and the edits would
  // never reach the scene.
  auto panel = [](Json& scene) -> Json& { return scene["objects"][0]["children"][2]; };
  auto ok = [&](Json& scene) -> Json& { return panel(scene)["children"][0]; };
  struct Case {
    const char* what;
    std::function<void(Json&)> change;
    std::function<void(Engine&)> act;
    bool open;
  };
  // The probe on "Ok" takes pointers but is not pressable, so the unchanged scene has no open
  // panel. A button on "Left" doesn't count either, since its parent is the canvas, which takes no
  // pointers. Depth doesn't matter: a button on "Icon", two levels below the panel, opens it.
  const Case cases[] = {
      {"no pressable control on the panel", [](Json&) {}, nullptr, false},
      {"a button on the panel", [&](Json& s) { ok(s)["components"].update(button); }, nullptr, true},
      {"a button deeper in it", [&](Json& s) { ok(s)["children"][0]["components"].update(button); }, nullptr, true},
      {"the panel hidden",
       [&](Json& s) {
         // The button is added as well, so hiding the panel is the only thing that can make the
         // answer false.
         ok(s)["components"].update(button);
         panel(s)["active"] = false;
       },
       nullptr, false},
      {"the button disabled", [&](Json& s) { ok(s)["components"]["Button"] = {{"enabled", false}}; }, nullptr, false},
      {"the panel pressable itself",
       [&](Json& s) {
         // Both get a button: "Ok" would open the panel if the panel weren't pressable itself.
         ok(s)["components"].update(button);
         panel(s)["components"].update(button);
       },
       nullptr, false},
      {"a button straight on the canvas", [](Json& s) { s["objects"][0]["children"][0]["components"].update(Json{{"Button", Json::object()}}); },
       nullptr, false},
      {"a panel outside any canvas",
       [&](Json& s) {
         // Copied before the button is added, so the panel under the canvas stays without one and
         // only the loose copy could give true.
         Json loose = panel(s);
         loose["name"] = "Loose";
         loose["children"][0]["components"].update(button);
         s["objects"].push_back(loose);
       },
       nullptr, false},
      {"the panel being destroyed", [&](Json& s) { ok(s)["components"].update(button); },
       [](Engine& e) { e.Destroy(e.FindByPath("Canvas/Panel")); }, false},
      {"the button made after the panel was shown", [](Json&) {},
       [](Engine& e) { e.FindByPath("Canvas/Panel/Ok")->AddComponent<Button>(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own engine, so an object hidden, destroyed or added in one can't affect
    // the next.
    Routing r;
    LoadChanged(r, c.change, c.act);
    EXPECT_EQ(r.router.PanelOpen(), c.open);
  }
}

// What a mark drawn over the controls keeps clear of: the rectangles of the shown objects under
// a canvas that take pointers.
TEST(PointerRouter, TheShownControlsAreTheCanvasesObjectsThatTakePointers) {
  using Box = std::array<float, 4>;
  struct Case {
    const char* what;
    std::function<void(Json&)> change;
    std::function<void(Engine&)> act;
    std::vector<const char*> shown;
  };
  // Neither "Label", a bare rectangle, nor the canvas itself is listed, as they take no pointers.
  const std::vector<const char*> all = {"Canvas/Left", "Canvas/Right", "Canvas/Panel", "Canvas/Panel/Ok",
                                        "Canvas/Panel/Ok/Icon"};
  // Hiding or destroying the panel takes "Ok" and "Icon" away with it, while turning off
  // raycastTarget on "Icon" removes that one rectangle and leaves its parents.
  const Case cases[] = {
      {"as built (a bare rectangle takes none)", [](Json&) {}, nullptr, all},
      {"the panel hidden", [](Json&) {}, [](Engine& e) { e.FindByPath("Canvas/Panel")->SetActive(false); },
       {"Canvas/Left", "Canvas/Right"}},
      {"the panel being destroyed", [](Json&) {}, [](Engine& e) { e.Destroy(e.FindByPath("Canvas/Panel")); },
       {"Canvas/Left", "Canvas/Right"}},
      {"the icon letting pointers through", [](Json&) {},
       [](Engine& e) { e.FindByPath("Canvas/Panel/Ok/Icon")->GetComponent<RectTransform>()->raycastTarget = false; },
       {"Canvas/Left", "Canvas/Right", "Canvas/Panel", "Canvas/Panel/Ok"}},
      {"controls outside any canvas",
       [](Json& s) {
         // A copy of the whole panel with its children, added at the top level. The expected list
         // stays the same, so none of its three rectangles may appear.
         Json loose = s["objects"][0]["children"][2];
         loose["name"] = "Loose";
         s["objects"].push_back(loose);
       },
       nullptr, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Routing r;
    LoadChanged(r, c.change, c.act);
    // Rectangles are turned into arrays because those compare element by element, which both the
    // sorting and the final comparison need.
    std::vector<Box> shown, expected;
    for (const ScreenRectangle& b : r.router.ShownControls()) shown.push_back({b.x, b.y, b.width, b.height});
    for (const char* path : c.shown) {
      // The expected numbers come from the objects themselves after the change, so the test checks
      // which objects are reported, not how their rectangles are worked out. Each path must still
      // lead to an object, as the result is dereferenced.
      const ScreenRectangle b = r.engine.FindByPath(path)->GetComponent<RectTransform>()->screenRect();
      expected.push_back({b.x, b.y, b.width, b.height});
    }
    // Sorting both sides leaves the order of the result open, but a rectangle reported twice still
    // fails, because the lengths would differ.
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
  }
}
}  // namespace
}  // namespace fc
