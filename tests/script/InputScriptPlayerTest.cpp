/*
 * Plays short text scripts frame by frame on an Engine and checks what reaches Input, the UI
 * controls and component fields. A ScriptRun loads a scene, starts the player on the parsed script
 * and advances fixed steps; a script line is due in the first frame whose end reaches its time.
 * Results are read from the ProbeLog filled by IoPointerProbe, from the per-frame strings of
 * IoInputWatcher, and from the engine's log, where a line that cannot be carried out leaves a
 * message. ProbeLog outlives a single run, so each ScriptRun empties it first.
 */
#include "engine/script/InputScriptPlayer.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Widgets.h"
#include "tests/script/ScriptTarget.h"
#include "tests/ui/PointerProbe.h"

namespace fc {
namespace {

// Frame n ends at about n/60 s: 0.0167, 0.0333, 0.05. The tests count frames by this, so a line at
// 0.02 plays in the second frame and one at 0.04 in the third.
constexpr double kFrame = 1.0 / 60;

// Writes what the behaviours of a frame see of Input.
class IoInputWatcher : public Component {
  FC_COMPONENT(IoInputWatcher, Component)
 public:
  // One entry per Update, so seen[0] is the first frame after the scene load. An idle frame adds
  // an empty string.
  std::vector<std::string> seen;
  void Update() override {
    Input& in = Input::Of(engine());
    std::string s;
    if (in.GetKeyDown(Key::F)) s += "F-down ";
    if (in.GetKey(Key::F)) s += "F ";
    if (in.GetButtonDown(Action::Jump)) s += "Jump-down ";
    // A zero axis is left out. Json prints the number, so a mouse move of 5 is written as MX=5.0.
    if (in.GetAxis(Axis::Horizontal) != 0) s += "H=" + Json(in.GetAxis(Axis::Horizontal)).dump() + " ";
    if (in.GetAxis(Axis::MouseX) != 0) s += "MX=" + Json(in.GetAxis(Axis::MouseX)).dump() + " ";
    if (in.GetMouseButtonDown(1)) s += "M1-down ";
    for (const Touch& t : in.touches()) s += "touch" + std::to_string(t.fingerId) + ":" + TouchPhaseName(t.phase) + " ";
    seen.push_back(s);
  }
};
void IoInputWatcher::Bind(ClassBuilder<IoInputWatcher>&) {}

// Registers the watcher first, because the scene names it and loading must find its type. Tests
// edit this JSON by position: objects[0].children[1] is the Stick, so reordering the children
// breaks them. Anchored at x = 1, y = 0 with offset (-100, 100), JumpButton has its middle at
// (1180, 100) on a canvas 1280 wide.
Json ControlsScene(const std::string& name = "Controls") {
  RegisterComponents<IoInputWatcher>();
  return Json::parse(R"({"name": ")" + name + R"(", "objects": [
    {"name": "Canvas", "components": {"Canvas": {}}, "children": [
      {"name": "JumpButton", "components": {
        "RectTransform": {"anchorMin": [1, 0, 0], "anchorMax": [1, 0, 0], "offset": [-100, 100, 0], "size": [120, 120, 0]},
        "IoPointerProbe": {}}},
      {"name": "Stick", "tag": "Joystick", "components": {
        "RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "offset": [200, 200, 0], "size": [200, 200, 0]},
        "Joystick": {}}}]},
    {"name": "Probe", "components": {"IoPointerProbe": {}, "IoInputWatcher": {}}}]})");
}

struct ScriptRun {
  Engine engine;
  // Fetched from engine, so it must stay declared after it.
  InputScriptPlayer& player = InputScriptPlayer::Of(engine);
  // A script that does not parse throws InputScriptError from here. The scene is loaded at once,
  // so a test can change its objects before the first frame.
  explicit ScriptRun(const std::string& script, Json scene = ControlsScene()) {
    ProbeLog().clear();
    engine.LoadSceneNow(scene, "test");
    player.Play(InputScript::Parse(script, "s.txt"));
  }
  void frames(int n) {
    for (int i = 0; i < n; i++) engine.Frame(kFrame);
  }
};

// Fifty-nine frames end at 0.983 s, short of the first line's 1.0, and the sixtieth plays it. Over
// all 120 frames the scaled clock gains only 2 s x 0.0001 = 0.0002 s, so a player that followed it
// would have applied nothing.
TEST(InputScriptPlayer, AppliesEventsByUnscaledTimeEvenWhenTimeIsAlmostStopped) {
  ScriptRun run("1.0 key down F\n2.0 key up F\n");
  run.engine.time().timeScale = 0.0001f;
  run.frames(59);
  EXPECT_FALSE(Input::Of(run.engine).GetKey(Key::F));
  EXPECT_EQ(run.player.applied(), 0u);
  run.frames(1);
  EXPECT_TRUE(Input::Of(run.engine).GetKey(Key::F));
  EXPECT_EQ(run.player.applied(), 1u);
  auto* watcher = run.engine.FindActiveByName("Probe")->GetComponent<IoInputWatcher>();
  // The edge and the hold are both seen in the frame that plays the line, so the player must run
  // before the watcher's Update.
  EXPECT_EQ(watcher->seen.back(), "F-down F ");
  run.frames(60);
  EXPECT_FALSE(Input::Of(run.engine).GetKey(Key::F));
  EXPECT_TRUE(run.player.finished());
  EXPECT_LT(run.engine.time().time, 0.001);
}

TEST(InputScriptPlayer, EventsOfOneFrameAreAllAppliedInOrder) {
  ScriptRun run("0 call Probe IoPointerProbe.Note a\n0.001 call Probe IoPointerProbe.Note b\n"
          "0.01 call Probe IoPointerProbe.Note c\n0.5 call Probe IoPointerProbe.Note d\n");
  run.frames(1);
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"Probe.Note(a)", "Probe.Note(b)", "Probe.Note(c)"}));
}

// A leave between down and up gives Exit, then Up with no Click. A click line is a whole press at
// once: Enter, Down, Up, Click, Exit. Thirty frames cover 0.5 s, past the last line at 0.4.
TEST(InputScriptPlayer, PointerLinesPressReleaseLeaveAndClickTheNamedControl) {
  ScriptRun run("0 down JumpButton\n0.1 up JumpButton\n0.2 down JumpButton\n0.25 leave JumpButton\n0.3 up JumpButton\n"
          "0.4 click Canvas/JumpButton\n");
  run.frames(30);
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{
                            "JumpButton.Enter", "JumpButton.Down", "JumpButton.Up", "JumpButton.Click", "JumpButton.Exit",
                            "JumpButton.Enter", "JumpButton.Down", "JumpButton.Exit", "JumpButton.Up",
                            "JumpButton.Enter", "JumpButton.Down", "JumpButton.Up", "JumpButton.Click", "JumpButton.Exit"}));
  // The scripted finger presses the middle of the control.
  auto* probe = run.engine.FindActiveByName("JumpButton")->GetComponent<IoPointerProbe>();
  EXPECT_EQ(probe->last.position, (Vec2{1180, 100}));
  EXPECT_EQ(probe->last.pointerId, -1);
}

TEST(InputScriptPlayer, AMissingControlWritesALogLineAndTheRunGoesOn) {
  ScriptRun run("0 down Nothing\n0 click JumpButton\n");
  run.frames(1);
  ASSERT_EQ(run.engine.log().lines().size(), 1u);
  EXPECT_EQ(run.engine.log().lines()[0], "Input script s.txt:1: no active control \"Nothing\"");
  EXPECT_EQ(ProbeLog().size(), 5u);
}

// Ten frames reach 0.167 s, so the click at 0.1 is played and refused: no callback runs, and one
// log line is left.
TEST(InputScriptPlayer, InactiveControlsCannotBePressed) {
  ScriptRun run("0.1 click JumpButton\n");
  run.engine.FindActiveByName("JumpButton")->SetActive(false);
  run.frames(10);
  EXPECT_TRUE(ProbeLog().empty());
  EXPECT_EQ(run.engine.log().lines().size(), 1u);
}

// The hold belongs to the player, not to the joystick it first found: after the scene change the
// new Stick gets 1, 1 without another joystick line. The new one is looked up because the old
// pointer belongs to the scene that was replaced.
TEST(InputScriptPlayer, HoldsTheJoystickUntilChangedAndAcrossSceneLoads) {
  ScriptRun run("0 joystick 1 1\n0.5 joystick 0 0\n");
  run.engine.RegisterScene("Next", ControlsScene("Next"));
  run.frames(1);
  auto* stick = run.engine.FindWithTag("Joystick")->GetComponent<Joystick>();
  EXPECT_FLOAT_EQ(stick->Horizontal(), 1);
  EXPECT_FLOAT_EQ(stick->Vertical(), 1);
  // A finger lifted from the joystick does not end a scripted hold.
  stick->OnPointerUp({});
  run.frames(1);
  EXPECT_FLOAT_EQ(stick->Vertical(), 1);
  run.engine.LoadScene("Next");
  run.frames(2);
  ASSERT_EQ(run.engine.sceneName(), "Next");
  auto* next = run.engine.FindWithTag("Joystick")->GetComponent<Joystick>();
  ASSERT_NE(next, nullptr);
  EXPECT_FLOAT_EQ(next->Horizontal(), 1);
  EXPECT_FLOAT_EQ(next->Vertical(), 1);
  EXPECT_TRUE(run.player.holdsJoystick());
  run.frames(30);
  EXPECT_FLOAT_EQ(next->Horizontal(), 0);
  EXPECT_FALSE(run.player.holdsJoystick());
  next->SetValue(0.5f, 0);  // let go: the joystick is its own again
  run.frames(1);
  EXPECT_FLOAT_EQ(next->Horizontal(), 0.5f);
}

TEST(InputScriptPlayer, WithoutATaggedObjectTheFirstJoystickIsHeld) {
  Json scene = ControlsScene();
  scene["objects"][0]["children"][1]["tag"] = "Untagged";
  ScriptRun run("0 joystick -0.5 0.25\n", scene);
  run.frames(1);
  auto* stick = run.engine.FindActiveByName("Stick")->GetComponent<Joystick>();
  EXPECT_FLOAT_EQ(stick->Horizontal(), -0.5f);
  EXPECT_FLOAT_EQ(stick->Vertical(), 0.25f);
}

// A frame searches the scene for a missing joystick once, however many joystick lines it plays;
// one that turns up later is held from the next frame on.
TEST(InputScriptPlayer, AFrameSearchesForTheJoystickOnce) {
  Json scene = ControlsScene();
  scene["objects"][0]["children"][1]["active"] = false;
  std::string script;
  // Even i writes 0.75 and odd i 0.25; i = 999 comes last, so 0.25 must win.
  for (int i = 0; i < 1000; i++) script += std::string("0 joystick 0.5 ") + (i % 2 ? "0.25" : "0.75") + "\n";
  ScriptRun run(script, scene);
  run.frames(3);
  EXPECT_EQ(run.player.applied(), 1000u);
  EXPECT_LE(run.player.joystickSearches(), 3);
  GameObject* stick = run.engine.FindByPath("Canvas/Stick");
  ASSERT_NE(stick, nullptr);
  stick->SetActive(true);
  run.frames(1);
  auto* joystick = stick->GetComponent<Joystick>();
  EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.5f);
  EXPECT_FLOAT_EQ(joystick->Vertical(), 0.25f);  // the last line's
}

// Presses and mouse movement show for a single frame, while the held key and the axis stay until
// another line changes them. An ended touch is still listed in the frame of its end and gone in
// the next, hence the fourth frame.
TEST(InputScriptPlayer, KeyButtonAxisMouseAndTouchLinesReachInputThatFrame) {
  ScriptRun run("0 key down F\n0 button Jump down\n0 axis Horizontal 0.5\n0 mouse move 5 -2\n0 mouse button 1 down\n"
          "0 touch begin 4 300 600\n0.02 touch move 4 320 600\n0.04 touch end 4 320 600\n");
  run.frames(4);
  auto* watcher = run.engine.FindActiveByName("Probe")->GetComponent<IoInputWatcher>();
  ASSERT_EQ(watcher->seen.size(), 4u);
  EXPECT_EQ(watcher->seen[0], "F-down F Jump-down H=0.5 MX=5.0 M1-down touch4:began ");
  EXPECT_EQ(watcher->seen[1], "F H=0.5 touch4:moved ");
  EXPECT_EQ(watcher->seen[2], "F H=0.5 touch4:ended ");
  EXPECT_EQ(watcher->seen[3], "F H=0.5 ");
}

// The expected strings hold no MX, so setting the absolute mouse position does not count as
// movement. The watcher writes only button 1, so button 2 is asked of Input directly.
TEST(InputScriptPlayer, EveryTouchPhaseAndTheMousePositionAndButtonsReachInput) {
  ScriptRun run("0 touch begin 2 10 10\n0 mouse position 640 360\n0 mouse button 2 down\n"
                "0.02 touch stationary 2 10 10\n0.02 mouse button 2 up\n0.04 touch cancel 2 10 10\n");
  run.frames(1);
  Input& in = Input::Of(run.engine);
  EXPECT_EQ(in.mousePosition, (Vec2{640, 360}));
  EXPECT_TRUE(in.GetMouseButton(2));
  run.frames(2);
  EXPECT_FALSE(in.GetMouseButton(2));
  auto* watcher = run.engine.FindActiveByName("Probe")->GetComponent<IoInputWatcher>();
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"touch2:began ", "touch2:stationary ", "touch2:canceled "}));
}

// The touch names no control: (1180, 100) is the middle of JumpButton, and the routing has to find
// it. The release in the second frame brings the log from two entries to five.
TEST(InputScriptPlayer, ScriptedTouchesPressControlsInTheSameFrame) {
  ScriptRun run("0 touch begin 1 1180 100\n0.02 touch end 1 1180 100\n");
  run.frames(1);
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"JumpButton.Enter", "JumpButton.Down"}));
  EXPECT_TRUE(PointerRouter::Of(run.engine).IsFingerOwned(1));
  run.frames(1);
  EXPECT_EQ(ProbeLog().size(), 5u);
  EXPECT_EQ(ProbeLog().back(), "JumpButton.Exit");
}

TEST(InputScriptPlayer, CallLinesRunOperationsAndAFailureIsOneLogLine) {
  ScriptRun run("0 call Probe IoPointerProbe.Note hello world\n0 call Probe IoPointerProbe.Take 2.5\n"
          "0 call Nobody IoPointerProbe.Poke\n0 call Canvas IoPointerProbe.Poke\n0 call Canvas/JumpButton IoPointerProbe.Poke\n");
  run.frames(1);
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"Probe.Note(hello world)", "Probe.Take(2.5)", "JumpButton.Poke"}));
  ASSERT_EQ(run.engine.log().lines().size(), 2u);
  EXPECT_EQ(run.engine.log().lines()[0], "Input script s.txt:3: call IoPointerProbe.Poke: no object \"Nobody\"");
  EXPECT_EQ(run.engine.log().lines()[1], "Input script s.txt:4: call IoPointerProbe.Poke: object \"Canvas\" has no IoPointerProbe");
}

TEST(InputScriptPlayer, CallLinesReachInactiveObjectsByPath) {
  ScriptRun run("0 call Canvas/JumpButton IoPointerProbe.Poke\n");
  run.engine.FindActiveByName("Canvas")->SetActive(false);
  run.frames(1);
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"JumpButton.Poke"}));
}

TEST(InputScriptPlayer, SetLinesWriteFieldsAsTheSceneLoaderDoes) {
  Json scene = ControlsScene();
  scene["objects"].push_back({{"name", "Car"}, {"components", {{"IoScriptTarget", Json::object()}}}});
  scene["templates"] = Json::parse(R"([{"name": "ParkHere"}])");
  ScriptRun run(R"(0 set Car IoScriptTarget.speed 41
0 set Car IoScriptTarget.at [0, 1.5, -2]
0 set Car IoScriptTarget.label 41
0 set Car IoScriptTarget.target Canvas/JumpButton
0 set Car IoScriptTarget.spot template:ParkHere
0 set Canvas/Stick RectTransform.offset [10, 20, 0]
0.5 set Car IoScriptTarget.enabled false
0.5 set Car IoScriptTarget.target Canvas/Nowhere
0.5 set Nobody IoScriptTarget.speed 2
0.5 set Canvas IoScriptTarget.speed 2
)",
                scene);
  run.frames(1);
  const auto* car = run.engine.FindActiveByName("Car")->GetComponent<IoScriptTarget>();
  EXPECT_FLOAT_EQ(car->speed, 41);
  EXPECT_EQ(car->at, Vec3(0, 1.5f, -2));
  EXPECT_EQ(car->label, "41");
  EXPECT_EQ(car->target.get(), run.engine.FindByPath("Canvas/JumpButton"));
  ASSERT_TRUE(car->spot);
  EXPECT_EQ(car->spot->name, "ParkHere");
  EXPECT_EQ(run.engine.FindActiveByName("Stick")->GetComponent<RectTransform>()->offset, Vec3(10, 20, 0));
  EXPECT_TRUE(car->enabled());
  EXPECT_TRUE(run.engine.log().lines().empty());

  run.frames(30);
  EXPECT_FALSE(car->enabled());
  EXPECT_EQ(car->target.get(), run.engine.FindByPath("Canvas/JumpButton"));  // a bad path changes nothing
  EXPECT_EQ(run.engine.log().lines(), (std::vector<std::string>{
      "Input script s.txt:8: set IoScriptTarget.target: no object \"Canvas/Nowhere\" in the scene",
      "Input script s.txt:9: set IoScriptTarget.speed: no object \"Nobody\"",
      "Input script s.txt:10: set IoScriptTarget.speed: object \"Canvas\" has no IoScriptTarget"}));
}

// A call line gives the point as three words, a binding as the text after its second colon. The
// call is first in the script, so its point leads aimedAt. The click then runs both bindings: "1 2
// 3" is taken, "1 2" lacks a number and leaves a message.
TEST(InputScriptPlayer, CallLinesPassAPointAndBindingsGiveItAsText) {
  Json scene = ControlsScene();
  scene["objects"].push_back({{"name", "Car"}, {"components", {{"IoScriptTarget", Json::object()}}}});
  scene["objects"].push_back(
      {{"name", "Go"}, {"components", {{"Button", {{"onClick", {"Car:IoScriptTarget.Aim:1 2 3"}}}}}}});
  ScriptRun run("0 call Car IoScriptTarget.Aim 4 0 -2.5\n0 click Go\n", scene);
  // Set after loading: the scene loader refuses a binding whose argument does not fit.
  run.engine.FindActiveByName("Go")->GetComponent<Button>()->onClick.push_back("Car:IoScriptTarget.Aim:1 2");
  run.frames(1);
  const auto* car = run.engine.FindActiveByName("Car")->GetComponent<IoScriptTarget>();
  EXPECT_EQ(car->aimedAt, (std::vector<Vec3>{{4, 0, -2.5f}, {1, 2, 3}}));
  ASSERT_EQ(run.engine.log().lines().size(), 1u);
  EXPECT_EQ(run.engine.log().lines()[0],
            "Binding \"Car:IoScriptTarget.Aim:1 2\": IoScriptTarget.Aim: bad argument \"1 2\" (expected a point X Y Z)");
}

// The event at 5 s is still waiting after one frame, so two events are read and one is applied.
TEST(InputScriptPlayer, ReportsItsScript) {
  ScriptRun run("0 key down A\n5 key up A\n");
  run.frames(1);
  Json services = Json::object();
  run.player.Report(services);
  EXPECT_EQ(services["input"]["script"], "s.txt");
  EXPECT_EQ(services["input"]["events"], 2);
  EXPECT_EQ(services["input"]["applied"], 1);
}

}  // namespace
}  // namespace fc
