/*
 * Loads small scenes from JSON text, calls the widgets' methods directly and compares the results
 * with numbers worked out by hand. No frame is run and no router is involved: rectangles are
 * worked out when asked for, and a pointer event is handed straight to the widget. What a binding
 * calls shows up in the probes' shared list, while a binding that cannot run leaves a line in the
 * engine's log. Building a Ui clears the shared list and loads the scene, so it comes first in
 * each test that uses either.
 */
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/ui/PointerProbe.h"

namespace fc {
namespace {

constexpr double kFrame = 1.0 / 60;

// Takes the objects as JSON text separated by commas, without the enclosing brackets, so a test
// can join pieces before they are parsed.
Json Scene(const std::string& objects) { return Json::parse(R"({"name": "UI", "objects": [)" + objects + "]}"); }

// An engine with a 1000 x 500 screen and the given objects loaded.
struct Ui {
  Engine engine;
  explicit Ui(const std::string& objects) {
    ProbeLog().clear();
    Input::Of(engine).screenSize = {1000, 500};
    engine.LoadSceneNow(Scene(objects), "test");
  }
  // Gives nullptr when the path or the component is missing. The tests use the result without
  // asking, so a path passed here must name an object that has the component.
  template <class T>
  T* get(const std::string& path) {
    // This lookup finds inactive objects too, which the row and panel tests need to show something
    // that is hidden.
    GameObject* o = engine.FindByPath(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
};

TEST(RectTransform, LaysOutInTheParentRectangleFromAnchorsOffsetAndSize) {
  Ui ui(R"({"name": "Panel", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [-200, -100, 0]}},
            "children": [
              {"name": "Corner", "components": {"RectTransform": {"anchorMin": [1, 0, 0], "anchorMax": [1, 0, 0], "offset": [-50, 25, 0], "size": [100, 50, 0]}}},
              {"name": "Strip", "components": {"RectTransform": {"anchorMin": [0, 1, 0], "anchorMax": [1, 1, 0], "offset": [0, -10, 0], "size": [0, 20, 0]}}}]},
           {"name": "Free", "components": {"RectTransform": {}}})");
  // Where the anchors are apart, size is added to the span between them: 1000 - 200 = 800 wide and
  // 500 - 100 = 400 high. Centred on the screen, that starts at (100, 50).
  ScreenRectangle panel = ui.get<RectTransform>("Panel")->screenRect();
  EXPECT_FLOAT_EQ(panel.x, 100);
  EXPECT_FLOAT_EQ(panel.y, 50);
  EXPECT_FLOAT_EQ(panel.width, 800);
  EXPECT_FLOAT_EQ(panel.height, 400);
  // Both anchors are at the panel's lower right corner, (900, 50). The offset puts the centre at
  // (850, 75), and half the size back from there is (800, 50).
  ScreenRectangle corner = ui.get<RectTransform>("Panel/Corner")->screenRect();
  EXPECT_FLOAT_EQ(corner.x, 800);
  EXPECT_FLOAT_EQ(corner.y, 50);
  EXPECT_FLOAT_EQ(corner.width, 100);
  EXPECT_FLOAT_EQ(corner.height, 50);
  // Anchored along the panel's top edge at y 450. The offset puts the centre at 440, and half the
  // height of 20 below that is 430. A size x of 0 keeps the panel's full width.
  ScreenRectangle strip = ui.get<RectTransform>("Panel/Strip")->screenRect();
  EXPECT_FLOAT_EQ(strip.x, 100);
  EXPECT_FLOAT_EQ(strip.width, 800);
  EXPECT_FLOAT_EQ(strip.y, 430);
  EXPECT_FLOAT_EQ(strip.height, 20);
  // Without settings: a 100 x 100 square in the middle of the screen.
  float x, y, w, h;
  // The same rectangle through the call that fills four variables: 500 - 50 = 450 and 250 - 50 =
  // 200.
  ui.get<RectTransform>("Free")->ScreenRect(x, y, w, h);
  EXPECT_FLOAT_EQ(x, 450);
  EXPECT_FLOAT_EQ(y, 200);
  EXPECT_FLOAT_EQ(w, 100);
  EXPECT_FLOAT_EQ(h, 100);
  // The square ends at x 550, so 500 is inside it and 560 is not.
  EXPECT_TRUE(ui.get<RectTransform>("Free")->Contains({500, 250}));
  EXPECT_FALSE(ui.get<RectTransform>("Free")->Contains({560, 250}));
  // The screen follows Input's screen size.
  Input::Of(ui.engine).screenSize = {2000, 1000};
  // 2000 / 2 - 50 = 950. Nothing is reloaded in between, so the rectangle cannot be one kept from
  // the load.
  EXPECT_FLOAT_EQ(ui.get<RectTransform>("Free")->screenRect().x, 950);
}

TEST(HorizontalLayoutGroup, PlacesTheShownChildrenSideBySideAndCentresTheRowAgainWhenOneHides) {
  Ui ui(R"({"name": "Row", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [1, 0, 0], "offset": [0, 60, 0], "size": [0, 80, 0]},
                                          "HorizontalLayoutGroup": {"spacing": 20}},
            "children": [
              {"name": "A", "components": {"RectTransform": {"offset": [-300, 5, 0], "size": [100, 40, 0]}}},
              {"name": "B", "components": {"RectTransform": {"offset": [0, 0, 0], "size": [200, 40, 0]}}},
              {"name": "C", "components": {"RectTransform": {"offset": [300, 0, 0], "size": [100, 40, 0]}}},
              {"name": "Label"},
              {"name": "Deep", "components": {"RectTransform": {"size": [100, 40, 0]}},
               "children": [{"name": "Inner", "components": {"RectTransform": {"offset": [10, 0, 0], "size": [20, 20, 0]}}}]}]})");
  // Hidden before anything is measured, so the row starts with "A", "B" and "C". "Label" has no
  // RectTransform and must take up neither width nor a gap.
  ui.engine.FindByPath("Row/Deep")->SetActive(false);
  auto centreX = [&](const char* path) { return ui.get<RectTransform>(path)->screenRect().center().x; };
  // 100 + 20 + 200 + 20 + 100 = 440 wide, centred on 500; the children's own x offsets are not used.
  EXPECT_FLOAT_EQ(centreX("Row/A"), 330);
  // The row starts at 500 - 440 / 2 = 280. "A" covers 280..380, "B" 400..600 and "C" 620..720,
  // which puts their centres at 330, 500 and 670.
  EXPECT_FLOAT_EQ(centreX("Row/B"), 500);
  EXPECT_FLOAT_EQ(centreX("Row/C"), 670);
  // The row's own centre is at y 60, and the child's offset of 5 is added to it.
  EXPECT_FLOAT_EQ(ui.get<RectTransform>("Row/A")->screenRect().center().y, 65);  // offset.y still counts
  // The hidden child takes its gap with it: 100 + 20 + 100 = 220 wide, starting at 390, so the
  // centres are 440 and 560.
  ui.engine.FindByPath("Row/B")->SetActive(false);
  EXPECT_FLOAT_EQ(centreX("Row/A"), 440);
  EXPECT_FLOAT_EQ(centreX("Row/C"), 560);
  // A single child has no gap at all and sits in the row's middle, whatever its own offset of 300
  // says.
  ui.engine.FindByPath("Row/A")->SetActive(false);
  EXPECT_FLOAT_EQ(centreX("Row/C"), 500);
  // A grandchild is laid out in its own parent, not placed by the row.
  ui.engine.FindByPath("Row/Deep")->SetActive(true);
  // Measured against "Deep", wherever the row now puts it: the offset of 10, which the row would
  // ignore in a direct child, still counts here.
  EXPECT_FLOAT_EQ(centreX("Row/Deep/Inner"), centreX("Row/Deep") + 10);
}

TEST(Button, AClickRunsEveryBindingInOrderWithItsArgument) {
  Ui ui(R"({"name": "Probe", "components": {"IoPointerProbe": {}}},
           {"name": "Menu", "children": [{"name": "Inner", "active": false, "components": {"IoPointerProbe": {}}}]},
           {"name": "Play", "components": {"Button": {"onClick": [
             "Probe:IoPointerProbe.Poke", "Menu/Inner:IoPointerProbe.Note:HouseScene", "Probe:IoPointerProbe.Take:0.25"]}}})");
  // A binding reads path:Component.Operation, with an argument after another colon. "Inner" is
  // inactive and is still reached by its path. Its argument arrives as text, while the one for
  // Take arrives as a number.
  ui.get<Button>("Play")->OnPointerClick({});
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"Probe.Poke", "Inner.Note(HouseScene)", "Probe.Take(0.25)"}));
  // A binding that could not run would have left a line here.
  EXPECT_TRUE(ui.engine.log().lines().empty());
}

TEST(Button, ANonInteractableButtonDoesNotClick) {
  Ui ui(R"({"name": "Probe", "components": {"IoPointerProbe": {}}},
           {"name": "Play", "components": {"Button": {"interactable": false, "onClick": ["Probe:IoPointerProbe.Poke"]}}})");
  // Both ways in are tried, the direct call and the pointer's click, and neither may get past
  // interactable. The same button then runs its binding once it is switched on, so the binding
  // itself was not what held it back.
  ui.get<Button>("Play")->Click();
  ui.get<Button>("Play")->OnPointerClick({});
  EXPECT_TRUE(ProbeLog().empty());
  ui.get<Button>("Play")->interactable = true;
  ui.get<Button>("Play")->Click();
  EXPECT_EQ(ProbeLog().size(), 1u);
}

TEST(Button, ABindingThatCannotRunWritesOneLineAndTheRestRun) {
  // Set after loading: the scene loader refuses such bindings.
  Ui ui(R"({"name": "Probe", "components": {"IoPointerProbe": {}}}, {"name": "Play", "components": {"Button": {}}})");
  // The first four fail for different reasons: no such object, no such component on it, no such
  // operation, and text that is not a binding at all. The fifth is fine and stands last, so it
  // only runs if a failure does not end the list.
  ui.get<Button>("Play")->onClick = {"Nobody:IoPointerProbe.Poke", "Probe:Slider.SetValue", "Probe:IoPointerProbe.Jump",
                                     "nonsense", "Probe:IoPointerProbe.Poke"};
  ui.get<Button>("Play")->Click();
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"Probe.Poke"}));
  // One line for each failure, in the order of the bindings, each quoting the binding as it was
  // written.
  EXPECT_EQ(ui.engine.log().lines(),
            (std::vector<std::string>{"Binding \"Nobody:IoPointerProbe.Poke\": no object \"Nobody\"",
                                      "Binding \"Probe:Slider.SetValue\": object \"Probe\" has no Slider",
                                      "Binding \"Probe:IoPointerProbe.Jump\": IoPointerProbe has no operation \"Jump\"",
                                      "Binding \"nonsense\" is not path:Component.Operation[:argument]"}));
}

// A binding that could never run is refused when the scene is read, as a script's call line is.
TEST(Button, BindingsThatCouldNeverRunAreRefusedWhenTheSceneIsRead) {
  // What the bindings below can refer to. Each case adds one more object, "Play", which carries
  // the control under test.
  const std::string objects = R"({"name": "Probe", "components": {"IoPointerProbe": {}}},
    {"name": "Menu", "children": [{"name": "Inner", "active": false, "components": {"IoPointerProbe": {}}}]})";
  struct Case {
    std::string control, binding, message;  // message: "" when the binding is fine
  };
  // The messages hold only the reason; the file, the control, the field and the binding in front
  // of it are put together at the comparison.
  const Case cases[] = {
      {"Button", "Nobody:IoPointerProbe.Poke", "no object \"Nobody\""},
      {"Button", "Probe:NoSuchKind.Poke", "unknown component \"NoSuchKind\""},
      {"Button", "Probe:Slider.SetValue", "object \"Probe\" has no Slider"},
      {"Button", "Probe:IoPointerProbe.Jump", "IoPointerProbe has no operation \"Jump\""},
      {"Button", "nonsense", "expected path:Component.Operation[:argument]"},
      {"Button", "Probe:IoPointerProbe.Take:lots", "bad argument \"lots\" (expected a number)"},
      {"Slider", "Menu/Nobody:IoPointerProbe.Take", "no object \"Menu/Nobody\""},
      {"Dropdown", "Probe:IoPointerProbe.Nope", "IoPointerProbe has no operation \"Nope\""},
      // By path, by the name of an object anywhere (inactive too), to the control itself.
      {"Button", "Menu/Inner:IoPointerProbe.Note:HouseScene", ""},
      {"Slider", "Inner:IoPointerProbe.Take", ""},
      {"Dropdown", "Play:Dropdown.SetValue", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binding);
    const std::string field = c.control == "Button" ? "onClick" : "onValueChanged";
    // The case's binding goes second, behind one that is fine. The error therefore has to name
    // item 1, counted from 0, and not merely the first in the list.
    const Json scene = Scene(objects + R"(, {"name": "Play", "components": {")" + c.control + R"(": {")" + field +
                             R"(": ["Probe:IoPointerProbe.Poke", ")" + c.binding + R"("]}}})");
    // Stays empty when Check throws nothing, which is what the cases without a message expect.
    // Check gets the JSON alone, so nothing is loaded to find the fault.
    std::string message;
    try {
      SceneLoader::Check(scene, "ui.json");
    } catch (const SceneError& e) {
      message = e.what();
    }
    if (c.message.empty()) {
      EXPECT_EQ(message, "");
    } else {
      // For the first case the whole text is: ui.json: Play.Button.onClick: item 1
      // "Nobody:IoPointerProbe.Poke": no object "Nobody".
      EXPECT_EQ(message, "ui.json: Play." + c.control + "." + field + ": item 1 \"" + c.binding + "\": " + c.message);
    }
  }
  // Inside a template, a binding may name an object of the copy.
  EXPECT_NO_THROW(SceneLoader::Check(Json::parse(R"({"objects": [], "templates": [{"name": "Card", "components": {
    "Button": {"onClick": ["Card/Face:IoPointerProbe.Poke", "Face:IoPointerProbe.Poke"]}},
    "children": [{"name": "Face", "components": {"IoPointerProbe": {}}}]}]})"), "ui.json"));
}

TEST(Button, ClickIsAnOperationForBindingsAndScripts) {
  Ui ui(R"({"name": "Probe", "components": {"IoPointerProbe": {}}},
           {"name": "Play", "components": {"Button": {"onClick": ["Probe:IoPointerProbe.Poke"]}}})");
  // Called by name with an empty argument, since Click takes none. The one entry in the list shows
  // that the call went on to the button's own binding.
  EXPECT_TRUE(ui.engine.CallOperation(*ui.engine.FindActiveByName("Play"), "Button.Click", Json()));
  EXPECT_EQ(ProbeLog().size(), 1u);
}

TEST(Slider, SetValueClampsAndNotifiesOnlyAChange) {
  Ui ui(R"({"name": "Probe", "components": {"IoPointerProbe": {}}},
           {"name": "Music", "components": {"Slider": {"value": 0.5, "minValue": 0, "maxValue": 1,
              "onValueChanged": ["Probe:IoPointerProbe.Take"]}}})");
  Slider* s = ui.get<Slider>("Music");
  s->SetValue(0.7f);
  EXPECT_FLOAT_EQ(s->value, 0.7f);
  s->SetValue(3);
  EXPECT_FLOAT_EQ(s->value, 1);
  s->SetValue(1.5f);  // still 1: no change, no call
  s->SetValue(-2);
  EXPECT_FLOAT_EQ(s->value, 0);
  // Four calls leave three entries. 3 is cut to 1 and -2 is raised to 0, and 1.5 also becomes 1,
  // so the comparison with the old value has to come after the clamping. 0.7f has no exact binary
  // form, so the expected text is made by the same dump that Take uses.
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"Probe.Take(" + Json(0.7f).dump() + ")", "Probe.Take(1.0)",
                                                  "Probe.Take(0.0)"}));
}

TEST(Slider, APointerSetsTheValueFromItsPlaceAcrossTheControl) {
  Ui ui(R"({"name": "Music", "components": {"RectTransform": {"size": [200, 20, 0]},
             "Slider": {"minValue": 10, "maxValue": 20}}})");
  Slider* s = ui.get<Slider>("Music");  // spans x 400..600
  // 50 of the 200 pixels across is a quarter of the way: 10 + 0.25 * 10 = 12.5.
  s->OnPointerDown({-1, {450, 250}, {}});
  EXPECT_FLOAT_EQ(s->value, 12.5f);
  // 100 pixels past the right end; the value stops at maxValue.
  s->OnDrag({-1, {700, 250}, {}});
  EXPECT_FLOAT_EQ(s->value, 20);
}

TEST(Dropdown, SetValueStaysWithinTheOptionsAndAClickChoosesTheNext) {
  Ui ui(R"({"name": "Probe", "components": {"IoPointerProbe": {}}},
           {"name": "Quality", "components": {"Dropdown": {"options": ["Low", "Medium", "High"],
              "onValueChanged": ["Probe:IoPointerProbe.Take"]}}})");
  Dropdown* d = ui.get<Dropdown>("Quality");
  d->SetValue(2);
  EXPECT_EQ(d->value, 2);
  // The options are numbered 0 to 2, so 7 leaves the value at 2. As nothing changed, it adds no
  // entry to the list checked at the end.
  d->SetValue(7);
  EXPECT_EQ(d->value, 2);
  // A click on the last option wraps round to the first; the next click moves on from there.
  d->OnPointerClick({});
  EXPECT_EQ(d->value, 0);
  d->OnPointerClick({});
  EXPECT_EQ(d->value, 1);
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"Probe.Take(2.0)", "Probe.Take(0.0)", "Probe.Take(1.0)"}));
}

TEST(Panel, ButtonsOpenAndCloseItWhileItIsHidden) {
  Ui ui(R"({"name": "Options", "active": false, "components": {"Panel": {}}},
           {"name": "Open", "components": {"Button": {"onClick": ["Options:Panel.Show"]}}},
           {"name": "Close", "components": {"Button": {"onClick": ["Options:Panel.Hide"]}}},
           {"name": "Flip", "components": {"Button": {"onClick": ["Options:Panel.Toggle"]}}})");
  // The object starts hidden, so Show and Toggle have to work on the component of an inactive
  // object; if they did not, nothing could open the panel.
  GameObject* panel = ui.engine.FindByPath("Options");
  auto click = [&](const char* button) { ui.get<Button>(button)->Click(); };
  click("Open");
  EXPECT_TRUE(panel->activeSelf());
  click("Close");
  EXPECT_FALSE(panel->activeSelf());
  // Clicked once while hidden and once while shown, to see Toggle go both ways.
  click("Flip");
  EXPECT_TRUE(panel->activeSelf());
  click("Flip");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(ui.engine.log().lines().empty());
}

TEST(Joystick, SetValueKeepsEachValueWithinMinusOneToOne) {
  Ui ui(R"({"name": "Stick", "components": {"Joystick": {}}})");
  Joystick* j = ui.get<Joystick>("Stick");
  EXPECT_FLOAT_EQ(j->Horizontal(), 0);
  EXPECT_FLOAT_EQ(j->Vertical(), 0);
  // Each axis is bounded by itself: (1, 1) is kept although it lies outside the unit circle, to
  // which a finger's value is held in the next test.
  j->SetValue(1, 1);
  EXPECT_FLOAT_EQ(j->Horizontal(), 1);
  EXPECT_FLOAT_EQ(j->Vertical(), 1);
  // -3 is cut to -1, and the other axis keeps its 0.5: it is not scaled down along with it.
  j->SetValue(-3, 0.5f);
  EXPECT_FLOAT_EQ(j->Horizontal(), -1);
  EXPECT_FLOAT_EQ(j->Vertical(), 0.5f);
}

TEST(Joystick, AFingerSetsTheValueFromTheCentreWithinTheUnitCircle) {
  // 200 x 200 around (200, 200); the handle travels 100 pixels.
  Ui ui(R"({"name": "Stick", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0],
             "offset": [200, 200, 0], "size": [200, 200, 0]}, "Joystick": {"deadZone": 0.1}}})");
  Joystick* j = ui.get<Joystick>("Stick");
  // 50 pixels right of the centre out of a travel of 100 gives 0.5.
  j->OnPointerDown({1, {250, 200}, {}});
  EXPECT_FLOAT_EQ(j->Horizontal(), 0.5f);
  EXPECT_FLOAT_EQ(j->Vertical(), 0);
  // 100 pixels below the centre is the full travel, and down is negative.
  j->OnDrag({1, {200, 100}, {}});
  EXPECT_FLOAT_EQ(j->Horizontal(), 0);
  EXPECT_FLOAT_EQ(j->Vertical(), -1);
  // (200, 200) pixels from the centre would be (2, 2). Brought back to length 1 in the same
  // direction, that is about 0.707 on each axis.
  j->OnDrag({1, {400, 400}, {}});  // far to the upper right: on the circle
  EXPECT_NEAR(j->Horizontal(), 0.70710678f, 1e-5);
  EXPECT_NEAR(j->Vertical(), 0.70710678f, 1e-5);
  // 5 pixels each way is (0.05, 0.05), about 0.07 long and so below the dead zone of 0.1.
  j->OnDrag({1, {205, 205}, {}});  // inside the dead zone
  EXPECT_FLOAT_EQ(j->Horizontal(), 0);
  EXPECT_FLOAT_EQ(j->Vertical(), 0);
  // The drag moves the stick out of the dead zone first. Without it the value would already be 0,
  // and the checks after the release would show nothing.
  j->OnDrag({1, {150, 250}, {}});
  j->OnPointerUp({1, {150, 250}, {}});
  EXPECT_FLOAT_EQ(j->Horizontal(), 0);
  EXPECT_FLOAT_EQ(j->Vertical(), 0);
}

TEST(Joystick, HandleRangeScalesTheTravel) {
  Ui ui(R"({"name": "Stick", "components": {"RectTransform": {"size": [200, 200, 0]}, "Joystick": {"handleRange": 0.5}}})");
  Joystick* j = ui.get<Joystick>("Stick");  // centre (500, 250), travel 50
  // 25 of 50 pixels is 0.5; with the full travel of 100 the same point would be only 0.25 of the
  // way.
  j->OnPointerDown({1, {525, 250}, {}});
  EXPECT_FLOAT_EQ(j->Horizontal(), 0.5f);
}

TEST(Widgets, FieldsAreDeclaredForScenesAndTheReport) {
  Ui ui(R"({"name": "Bar", "components": {"Image": {"fillAmount": 0.25, "sprite": "bar", "color": [1, 0, 0, 1]},
             "Text": {"text": "50", "fontSize": 30}}},
           {"name": "Stick", "components": {"Joystick": {}}})");
  EXPECT_FLOAT_EQ(ui.get<Image>("Bar")->fillAmount, 0.25f);
  EXPECT_EQ(ui.get<Image>("Bar")->sprite, "bar");
  EXPECT_EQ(ui.get<Image>("Bar")->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(ui.get<Text>("Bar")->text, "50");
  // The field takes a value beyond 1 as it is; the bound is applied by fill(), which is what
  // should be read for drawing.
  ui.get<Image>("Bar")->fillAmount = 1.5f;
  EXPECT_FLOAT_EQ(ui.get<Image>("Bar")->fill(), 1);
  ui.get<Joystick>("Stick")->SetValue(0.5f, -1);
  // Reads the joystick's axes by name through the class description instead of its methods, so
  // this fails if either is no longer declared as a field.
  const ClassInfo& info = Joystick::StaticClass();
  EXPECT_EQ(info.field("Horizontal")->get(*ui.get<Joystick>("Stick")), Json(0.5f));
  EXPECT_EQ(info.field("Vertical")->get(*ui.get<Joystick>("Stick")), Json(-1.0f));
}

}  // namespace
}  // namespace fc
