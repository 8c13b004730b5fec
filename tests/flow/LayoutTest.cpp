// Every scene's on-screen controls at the screen sizes players have: each control's rectangle
// lies on the screen, and no two controls that show together overlap. The rectangles are the
// laid-out ones the report gives (RectTransform.screenRect), computed headless.
#include <filesystem>
#include <functional>

#include "engine/core/Paths.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/ui/Widgets.h"
#include "game/flow/PauseMenu.h"
#include "game/hud/MinimapOverlay.h"
#include "tests/flow/FarecityRun.h"
#include "tests/flow/GameTest.h"

namespace fc {
namespace {

struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kSizes[] = {{1280, 720}, {800, 600}, {1920, 1080}, {2400, 1080}, {1080, 2400}, {768, 1024},
                                 {844, 390}, {390, 844}};  // the last two: a phone's page, in CSS pixels

// What a player presses or drags: the kinds the window shows pressed.
bool IsControl(const GameObject& o) { return PointerRouter::PressableOf(o) != nullptr; }

// The nearest object at or above this one that is hidden itself: controls under one hidden
// panel show together when it opens; those of different panels need not.
const GameObject* HiddenPanelOf(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return &t->gameObject();
  return nullptr;
}

struct Placed {
  const GameObject* object;
  ScreenRectangle rect;
};

ScreenRectangle Reported(const RectTransform& rt) {
  const Json r = RectTransform::StaticClass().field("screenRect")->get(rt);
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

bool Overlap(const ScreenRectangle& a, const ScreenRectangle& b) {
  constexpr float kTouching = 0.5f;  // edges that meet are not an overlap
  return a.x + kTouching < b.x + b.width && b.x + kTouching < a.x + a.width && a.y + kTouching < b.y + b.height &&
         b.y + kTouching < a.y + a.height;
}

bool IsAbove(const GameObject& above, const GameObject& o) {
  for (const Transform* t = o.transform().parent(); t; t = t->parent())
    if (&t->gameObject() == &above) return true;
  return false;
}

// A notice: a picture with words ("Coming soon!", an icon with its label) that holds no control.
bool IsNotice(const GameObject& o) {
  if (!o.GetComponent<Image>() || !o.GetComponent<Text>() || IsControl(o)) return false;
  std::function<bool(const GameObject&)> holdsControl = [&](const GameObject& g) {
    for (const Transform* child : g.transform().children())
      if (IsControl(child->gameObject()) || holdsControl(child->gameObject())) return true;
    return false;
  };
  return !holdsControl(o);
}

// Every rectangle (shown or hidden) on the screen; no two controls of one group overlapping, no
// notice over a control that shows with it, and the minimap, where a scene shows one, over no
// control or picture that shows.
void ExpectLaidOut(Engine& engine, const std::string& what, ScreenSize size) {
  const std::string where = what + " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
  std::vector<Placed> controls, notices;
  for (const auto& o : engine.objects()) {
    const RectTransform* rt = o->GetComponent<RectTransform>();
    if (!rt || o->destroying()) continue;
    const ScreenRectangle r = Reported(*rt);
    constexpr float kSlack = 0.5f;
    EXPECT_TRUE(r.x >= -kSlack && r.y >= -kSlack && r.x + r.width <= size.width + kSlack &&
                r.y + r.height <= size.height + kSlack)
        << where << ": " << ObjectPath(o.get()) << " at [" << r.x << ", " << r.y << ", " << r.width << ", " << r.height
        << "]";
    if (IsControl(*o)) controls.push_back({o.get(), r});
    if (IsNotice(*o)) notices.push_back({o.get(), r});
  }
  for (const Placed& notice : notices)
    for (const Placed& control : controls) {
      // A notice shown with the controls on screen (or shown later on its own, over them), not one
      // inside a panel that covers them anyway.
      const Transform* parent = notice.object->transform().parent();
      if (parent && HiddenPanelOf(parent->gameObject())) continue;
      if (HiddenPanelOf(*control.object) != nullptr) continue;
      EXPECT_FALSE(Overlap(notice.rect, control.rect)) << where << ": the notice " << ObjectPath(notice.object)
                                                       << " covers " << ObjectPath(control.object);
    }
  if (MinimapOverlay::ShownIn(engine)) {
    const Rect2 map = MinimapOverlay::Place({static_cast<float>(size.width), static_cast<float>(size.height)});
    for (const auto& o : engine.objects()) {
      const RectTransform* rt = o->GetComponent<RectTransform>();
      if (!rt || !o->activeInHierarchy() || !(IsControl(*o) || o->GetComponent<Image>())) continue;
      EXPECT_FALSE(Overlap({map.x, map.y, map.w, map.h}, Reported(*rt))) << where << ": the minimap covers " << ObjectPath(o.get());
    }
  }
  for (size_t i = 0; i < controls.size(); i++)
    for (size_t j = i + 1; j < controls.size(); j++) {
      const Placed &a = controls[i], &b = controls[j];
      if (HiddenPanelOf(*a.object) != HiddenPanelOf(*b.object)) continue;
      if (IsAbove(*a.object, *b.object) || IsAbove(*b.object, *a.object)) continue;
      EXPECT_FALSE(Overlap(a.rect, b.rect)) << where << ": " << ObjectPath(a.object) << " overlaps "
                                            << ObjectPath(b.object);
    }
}

TEST(Layout, EverySceneAndThePauseMenuFitEveryScreenWithoutOverlaps) {
  for (const std::string& file : gametest::SceneFiles())
    for (ScreenSize size : kSizes) {
      gametest::ResetProcessState();
      Engine engine;
      ASSERT_TRUE(engine.module<SettingsStore>().Open(":memory:"));
      Input::Of(engine).screenSize = {static_cast<float>(size.width), static_cast<float>(size.height)};
      engine.LoadSceneNow(SceneLoader::ReadFile(file), file);
      for (int i = 0; i < 3; i++) engine.Frame(1.0 / 60);
      const std::string name = std::filesystem::path(file).stem().string();
      ExpectLaidOut(engine, name, size);
      // The pause menu over it: its own panels, over the scene's.
      ASSERT_NE(PauseMenu::Open(engine), nullptr) << name;
      for (const auto& o : engine.objects())
        if (o->name() != "PauseMenu" && !o->transform().parent()) o->SetActive(false);
      ExpectLaidOut(engine, name + " paused", size);
    }
  gametest::ResetProcessState();
}

// The goal panel's Skip is pressed by a finger on a phone's page (CSS pixels): as tall as a
// fingertip, its word readable, wherever the panel shows.
TEST(Layout, TheGoalPanelsSkipIsFingerSizedOnAPhone) {
  constexpr float kFingerTall = 44, kReadable = 14;
  for (const std::string& file : gametest::SceneFiles())
    for (ScreenSize size : {ScreenSize{844, 390}, ScreenSize{390, 844}}) {
      gametest::ResetProcessState();
      Engine engine;
      ASSERT_TRUE(engine.module<SettingsStore>().Open(":memory:"));
      Input::Of(engine).screenSize = {static_cast<float>(size.width), static_cast<float>(size.height)};
      engine.LoadSceneNow(SceneLoader::ReadFile(file), file);
      engine.Frame(1.0 / 60);
      GameObject* skip = engine.FindByPath("Canvas/GoalPanel/SkipButton");
      if (!skip) continue;
      const std::string where = std::filesystem::path(file).stem().string() + " at " + std::to_string(size.width);
      const RectTransform* rt = skip->GetComponent<RectTransform>();
      EXPECT_GE(Reported(*rt).height, kFingerTall) << where;
      EXPECT_GE(skip->GetComponent<Text>()->fontSize * rt->scaleFactor(), kReadable) << where;
    }
  gametest::ResetProcessState();
}

// The goal panel's words, which pointers pass through (so no control), lie clear of the meters
// and of the minimap on every screen, upright too.
TEST(Layout, TheGoalPanelLiesClearOfTheMetersAndTheMinimap) {
  for (const char* scene : {"GameScene", "WorkScene"})
    for (ScreenSize size : kSizes) {
      gametest::ResetProcessState();
      Engine engine;
      ASSERT_TRUE(engine.module<SettingsStore>().Open(":memory:"));
      Input::Of(engine).screenSize = {static_cast<float>(size.width), static_cast<float>(size.height)};
      const std::string file = DataPath(std::string("scenes/") + scene + ".json");
      engine.LoadSceneNow(SceneLoader::ReadFile(file), file);
      for (int i = 0; i < 3; i++) engine.Frame(1.0 / 60);
      const std::string where = std::string(scene) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
      const GameObject* panel = engine.FindByPath("Canvas/GoalPanel");
      ASSERT_TRUE(panel && panel->activeInHierarchy()) << where;
      const ScreenRectangle goal = Reported(*panel->GetComponent<RectTransform>());
      EXPECT_FALSE(Overlap(goal, Reported(*engine.FindByPath("Canvas/Bars_Panel")->GetComponent<RectTransform>()))) << where;
      const Rect2 map = MinimapOverlay::Place({static_cast<float>(size.width), static_cast<float>(size.height)});
      EXPECT_FALSE(Overlap(goal, {map.x, map.y, map.w, map.h})) << where;
    }
  gametest::ResetProcessState();
}

// The laid-out rectangle scales with the screen from the canvas's 1280 x 720 (720 x 1280 on a
// screen held upright) and keeps its anchor.
TEST(Layout, TheReportGivesEachRectangleAsLaidOutForTheRunsScreen) {
  gametest::TempFolder dir("layout-report");
  const std::string scene = dir.Write("corner.json", R"({"name": "Corner", "objects": [
    {"name": "Canvas", "components": {"Canvas": {}}, "children": [
      {"name": "Money", "components": {"RectTransform": {"anchorMin": [1, 1, 0], "anchorMax": [1, 1, 0],
        "offset": [-110, -40, 0], "size": [200, 60, 0]}, "Text": {"text": "1,234,567"}}}]}]})");
  struct Case {
    ScreenSize size;
    float x, y, width, height;
  } cases[] = {
      {{1280, 720}, 1070, 650, 200, 60},
      {{2560, 1440}, 2140, 1300, 400, 120},
      {{800, 600}, 668.75f, 556.25f, 125, 37.5f},  // width-bound: 0.625
      {{1080, 2400}, 765, 2295, 300, 90},  // upright: 1080 / 720
      {{768, 1024}, 600, 968, 160, 48},   // upright, height-bound: 1024 / 1280
  };
  for (const Case& c : cases) {
    auto run = gametest::RunFarecity("--headless --scene-file " + scene + " --frames 2 --width " +
                                     std::to_string(c.size.width) + " --height " + std::to_string(c.size.height) +
                                     " --store " + dir.Path("s.db") + " --report -");
    ASSERT_EQ(run.status, 0) << run.error;
    Json rect;
    for (const auto& o : run.report["objects"])
      if (o["path"] == "Canvas/Money") rect = o["components"]["RectTransform"]["screenRect"];
    ASSERT_TRUE(rect.is_array()) << c.size.width;
    EXPECT_NEAR(rect[0].get<float>(), c.x, 0.01) << c.size.width;
    EXPECT_NEAR(rect[1].get<float>(), c.y, 0.01) << c.size.width;
    EXPECT_NEAR(rect[2].get<float>(), c.width, 0.01) << c.size.width;
    EXPECT_NEAR(rect[3].get<float>(), c.height, 0.01) << c.size.width;
  }
}

}  // namespace
}  // namespace fc
