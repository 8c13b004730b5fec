// The marks drawn over the controls keep clear of them on the screens players have: the goal's
// pin held at the screen's edge or in view (nor under the minimap), the navigator's arrow with its
// distance, and the shop's bag icon never lie over a button, a pedal, USE or a panel that shows.
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/render/ClearOfControls.h"
#include "engine/ui/PointerRouter.h"
#include "game/flow/GoalChain.h"
#include "game/flow/SaveKeys.h"
#include "game/hud/GoalMarkerOverlay.h"
#include "game/hud/MinimapOverlay.h"
#include "game/services/RouteNavigator.h"
#include "game/services/RouteNavigatorOverlay.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

constexpr Vec2 kScreens[] = {{1280, 720}, {1080, 2400}, {2400, 1080}, {1024, 768}, {844, 390}};

struct Situation {
  const char* name;
  const char* scene;
  bool driving;
  bool navigating;
  Vec3 target;  // the navigator's
  int goalStep = 0;  // the first run's goal under way
};
// GameScene's walker stands by the taxi on the south road facing north, the car faces east.
constexpr Situation kSituations[] = {
    {"OnFootTheGoalHeldAtTheRightEdge", "GameScene", false, true, {60, 0, -20}},  // where the city buttons are
    {"OnFootTheGoalBehind", "GameScene", false, true, {-20, 0, -75}},             // along the bottom, by the joystick
    {"DrivingTheGoalBehind", "GameScene", true, true, {-60, 0, -57}},             // the pedals and steering buttons
    {"DrivingTheGoalAheadLeft", "GameScene", true, true, {0, 0, -20}},            // at the left edge, by the minimap
    {"AtWorkTheHotelAhead", "WorkScene", true, true, {29.92f, 0, -69.31f}},
    {"AtWorkTheFirstGoalsCrateBesideTheCar", "WorkScene", true, false, {}},      // the goal chain's pin
    {"OnFootTheFirstGoalsCrateAhead", "GameScene", false, false, {}, GoalChain::SellACrate},  // under the goal panel
};

class ClearOfControlsTest : public GameTest, public ::testing::WithParamInterface<Situation> {
 protected:
  void Open(const char* scene, Vec2 screen) {
    Input::Of(engine).screenSize = screen;
    const std::string file = DataPath(std::string("scenes/") + scene + ".json");
    engine.LoadSceneNow(SceneLoader::ReadFile(file), file);
    Frames(3);
  }
  const std::vector<ScreenRectangle>& controls() { return PointerRouter::Of(engine).ShownControls(); }
};

bool OnScreen(const Rect2& r, Vec2 s) { return r.x >= 0 && r.y >= 0 && r.x + r.w <= s.x && r.y + r.h <= s.y; }

TEST_P(ClearOfControlsTest, ThePinAndTheArrowLieOnNoControl) {
  const Situation& situation = GetParam();
  for (Vec2 screen : kScreens) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    ResetProcessState();
    Write(store(), SaveKeys::GoalStep, situation.goalStep);
    Open(situation.scene, screen);
    if (situation.driving && situation.scene == std::string("GameScene")) Call("Service", "VehicleEnterExit.Interact");
    if (situation.navigating) RouteNavigator::Find(engine)->SetTarget(situation.target);
    Run(7);  // past the opening shot at work; the car camera settles; the route is found
    ASSERT_FALSE(controls().empty());
    Rect2 map;
    ASSERT_TRUE(MinimapOverlay::Shows(engine, screen, map));
    EXPECT_FALSE(MeetsAny(map, controls()));

    std::vector<GoalMarkerOverlay::Pin> pins;
    GoalMarkerOverlay(engine).Place(screen, pins);
    ASSERT_FALSE(pins.empty());  // the navigator's target or the goal under way at least
    for (const auto& pin : pins) {
      SCOPED_TRACE(pin.label);
      EXPECT_TRUE(OnScreen(pin.bounds, screen));
      EXPECT_FALSE(MeetsAny(pin.bounds, controls())) << pin.bounds.x << ", " << pin.bounds.y;
      EXPECT_FALSE(MeetsAny(pin.bounds, {{map.x, map.y, map.w, map.h}}));  // drawn over the pins
      if (const GameObject* panel = engine.FindByPath("Canvas/GoalPanel"); panel && panel->activeInHierarchy())
        EXPECT_FALSE(MeetsAny(pin.bounds, {panel->GetComponent<RectTransform>()->screenRect()}));  // its words
    }
    if (!situation.navigating) continue;
    RouteNavigatorOverlay::ArrowPlace arrow;
    ASSERT_TRUE(RouteNavigatorOverlay::PlaceArrow(screen, controls(), arrow));
    EXPECT_TRUE(OnScreen(arrow.bounds, screen));
    EXPECT_FALSE(MeetsAny(arrow.bounds, controls()));
    EXPECT_NEAR(arrow.centre.x, screen.x / 2, arrow.size * 3);  // at the top in the middle
  }
}

INSTANTIATE_TEST_SUITE_P(Situations, ClearOfControlsTest, ::testing::ValuesIn(kSituations),
                         [](const ::testing::TestParamInfo<Situation>& info) { return std::string(info.param.name); });

// The bag icon, shown once food is bought, lies beside the shop's buttons, not over one.
class ScreenMarksTest : public GameTest {};

// A panel over every place the minimap could take hides the map: the club's veil.
TEST_F(ScreenMarksTest, TheMinimapGoesUnderAPanelOverItsPlace) {
  const std::string file = DataPath("scenes/GameScene.json");
  engine.LoadSceneNow(SceneLoader::ReadFile(file), file);
  Frames(2);
  const Vec2 screen = Input::Of(engine).screenSize;
  Rect2 map;
  EXPECT_TRUE(MinimapOverlay::Shows(engine, screen, map));
  Object("Canvas/ClubScreen")->SetActive(true);
  Frames(1);
  EXPECT_FALSE(MinimapOverlay::Shows(engine, screen, map));
}

TEST_F(ScreenMarksTest, TheBagIconLiesOnNoControl) {
  for (Vec2 screen : kScreens) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    ResetProcessState();
    Input::Of(engine).screenSize = screen;
    const std::string file = DataPath("scenes/ShopScene.json");
    engine.LoadSceneNow(SceneLoader::ReadFile(file), file);
    Frames(2);
    std::vector<ScreenRectangle> before = PointerRouter::Of(engine).ShownControls();
    GameObject* bag = Object("Canvas/ShoppingBag");
    ASSERT_NE(bag, nullptr);
    bag->SetActive(true);
    Frames(1);
    const ScreenRectangle r = bag->GetComponent<RectTransform>()->screenRect();
    EXPECT_FALSE(MeetsAny({r.x, r.y, r.width, r.height}, before));
    // Nor over a panel that opens while it shows.
    for (const char* panel : {"Canvas/BuyPanel", "Canvas/FoodPanel", "Canvas/YouCantCarryMore"}) {
      const ScreenRectangle p = Object(panel)->GetComponent<RectTransform>()->screenRect();
      EXPECT_FALSE(MeetsAny({r.x, r.y, r.width, r.height}, {p})) << panel;
    }
  }
}

}  // namespace
}  // namespace fc::gametest
