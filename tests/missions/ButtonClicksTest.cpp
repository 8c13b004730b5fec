// The city screen's buttons: putting the car back on its wheels (only when it is slow and not
// kinematic), the home and shop buttons with their confirmation panels, and "Get in" with or
// without a car in reach.
#include "engine/core/SceneLoader.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/missions/ButtonClicks.h"
#include "game/flow/SaveScript.h"
#include "game/missions/ParkHereChecker.h"
#include "game/services/CarController.h"
#include "game/services/CarWheel.h"
#include "game/services/LoadingScreen.h"
#include "game/services/VehicleEnterExit.h"
#include "tests/flow/GameTest.h"
#include "tests/services/CarTestSupport.h"

namespace fc::gametest {
namespace {

class ButtonClicksTest : public GameTest {
 protected:
  // The city with a car (tagged "Player") at `carAt`, turned by `carRotation`.
  void Begin(Vec3 carAt = {0, 0.4f, 0}, Vec3 carRotation = {}, bool kinematic = false, const Json& extra = {}) {
    Json objects = cartest::FloorObjects();
    for (const Json& o : extra) objects.push_back(o);
    Json car = cartest::CarObject("Car", carAt);
    car["rotation"] = {carRotation.x, carRotation.y, carRotation.z};
    car["components"]["Rigidbody"]["isKinematic"] = kinematic;
    objects.push_back(car);
    objects.push_back(Json::parse(R"({"name": "ClickSound", "tag": "ClickSound", "components": {"AudioSource": {"clip": "click"}}})"));
    objects.push_back(Json::parse(R"({"name": "Buttons", "components": {"ButtonClicks": {
        "GoToMenuPanel": "Canvas/GoToMenuPanel", "GoToShopPanel": "Canvas/GoToShopPanel"}}})"));
    objects.push_back(Json::parse(R"({"name": "Canvas", "children": [
        {"name": "GoToMenuPanel", "active": false}, {"name": "GoToShopPanel", "active": false}]})"));
    engine.LoadSceneNow(Json{{"name", "City"}, {"objects", objects}}, "city.json");
    Frames(1);
  }
  Transform& car() { return Object("Car")->transform(); }
  bool OnItsWheels() {
    int grounded = 0;
    for (const auto& w : Get<CarController>("Car")->wheels) grounded += w->grounded();
    return grounded == 4 && car().up().y > 0.99f;
  }
};

TEST_F(ButtonClicksTest, RespawnPutsASlowCarUprightThreeUpAndFiveBack) {
  struct Case {
    const char* what;
    Vec3 at, rotation;
  };
  for (const Case& c : {Case{"on its roof", {4, 1.2f, 6}, {0, 30, 180}}, Case{"on its side", {-3, 1.2f, 2}, {0, 120, 90}},
                        Case{"upright already", {0, 0.4f, 0}, {0, 45, 0}}}) {
    SCOPED_TRACE(c.what);
    Begin(c.at, c.rotation);
    Run(2);  // come to rest
    ASSERT_LT(Get<CarController>("Car")->speed(), 1);
    const Vec3 before = car().position();
    const int clicks = Played("click");
    Call("Buttons", "ButtonClicks.RespawnCar");
    EXPECT_EQ(Played("click"), clicks + 1);
    EXPECT_LT(Distance(car().position(), before + Vec3{0, 3, -5}), 1e-4f);
    EXPECT_GT(car().up().y, 0.9999f);
    Run(3);
    EXPECT_TRUE(OnItsWheels());
  }
}

// With a route navigator, the car goes onto its nearest road (a strip 8 m wide along x at z 30,
// on the road layer, a little above the floor), upright, facing as it did.
TEST_F(ButtonClicksTest, RespawnPutsTheCarOnTheNearestRoadOfTheNavigator) {
  const Json extra = Json::parse(R"([
    {"name": "Road", "layer": 8, "position": [0, -0.45, 30], "components": {"BoxCollider": {"size": [200, 1, 8]}}},
    {"name": "Navigator", "components": {"RouteNavigator": {"roadLayers": 256}}}])");
  Begin({12, 1.2f, 6}, {0, 30, 180}, false, extra);
  Run(2);
  Call("Buttons", "ButtonClicks.RespawnCar");
  // Past the road's near edge (z 26) by more than the turned car's half length, so all of it is on the road.
  EXPECT_GT(car().position().z, 28);
  EXPECT_LT(car().position().z, 32);
  EXPECT_NEAR(car().position().x, 12, 1);
  EXPECT_NEAR(car().eulerAngles().y, 30, 0.5f);
  Run(3);
  EXPECT_TRUE(OnItsWheels());
  EXPECT_GT(car().position().z, 28);
}

TEST_F(ButtonClicksTest, RespawnOnlyClicksForAFastCarOrAKinematicOne) {
  struct Case {
    const char* what;
    bool kinematic;
    float throttleSeconds;
  };
  for (const Case& c : {Case{"at speed", false, 2}, Case{"kinematic", true, 0}}) {
    SCOPED_TRACE(c.what);
    Begin({0, 0.4f, 0}, {0, 0, 0}, c.kinematic);
    Input::Of(engine).SetAxis(Axis::Vertical, 1);
    Run(c.throttleSeconds + 0.5);
    if (!c.kinematic) ASSERT_GE(Get<CarController>("Car")->speed(), 5);
    const Vec3 before = car().position();
    const Quat turn = car().rotation();
    const int clicks = Played("click");
    Call("Buttons", "ButtonClicks.RespawnCar");
    EXPECT_EQ(Played("click"), clicks + 1);
    EXPECT_TRUE(car().position() == before);
    EXPECT_TRUE(car().rotation() == turn);
    Input::Of(engine).SetAxis(Axis::Vertical, 0);
  }
}

TEST_F(ButtonClicksTest, HomeAndShopAskFirstThenEndTheTripAndLoadBehindTheBasicScreen) {
  struct Case {
    const char* ask;
    const char* decline;
    const char* accept;
    const char* panel;
    const char* scene;
  };
  for (const Case& c : {Case{"HomeButton", "HomeButtonDecline", "HomeButtonAccept", "Canvas/GoToMenuPanel", "HouseScene"},
                        Case{"ShopButton", "ShopButtonDecline", "ShopButtonAccept", "Canvas/GoToShopPanel", "ShopScene"}}) {
    SCOPED_TRACE(c.scene);
    Register(c.scene, R"({"name": "Elsewhere", "objects": []})");
    Begin();
    const std::string op = "ButtonClicks.";
    const int clicks = Played("click");
    Call("Buttons", op + c.ask);
    EXPECT_TRUE(Shown(c.panel));
    Call("Buttons", op + c.decline);
    EXPECT_FALSE(Shown(c.panel));
    EXPECT_EQ(engine.sceneName(), "City");

    Call("Buttons", op + c.ask);
    SaveScript::isTargetSet = SaveScript::showNewPassengerPanel = true;
    GameObject* spot = engine.CreateObject("Spot");
    ParkHereChecker::instance = spot->AddComponent<ParkHereChecker>();
    Call("Buttons", op + c.accept);
    EXPECT_EQ(Played("click"), clicks + 4);
    EXPECT_FALSE(Shown(c.panel));
    EXPECT_FALSE(SaveScript::isTargetSet);
    EXPECT_FALSE(SaveScript::showNewPassengerPanel);
    EXPECT_FALSE(ParkHereChecker::instance);
    EXPECT_EQ(LoadingScreen::Of(engine).loadingStyle(), "Basic");
    FinishLoading();
    EXPECT_EQ(LoadingScreen::Of(engine).loads().back(), c.scene);
    EXPECT_EQ(engine.sceneName(), c.scene);
  }
}

TEST_F(ButtonClicksTest, BuyButtonAcceptOnlyClicks) {
  Begin();
  const Vec3 before = car().position();
  Call("Buttons", "ButtonClicks.BuyButtonAccept");
  EXPECT_EQ(Played("click"), 1);
  EXPECT_TRUE(car().position() == before);
  EXPECT_FALSE(Shown("Canvas/GoToMenuPanel"));
  EXPECT_FALSE(Shown("Canvas/GoToShopPanel"));
}

// In the city as it is played: the walker starts beside the taxi. Far from it "Get in" says so
// for a second and leaves the player on foot.
TEST_F(ButtonClicksTest, GetInEntersTheCarInReachOrSaysNoCarIsNear) {
  struct Case {
    const char* name;
    Vec3 walkerShift;
    bool entered;
  };
  for (const Case& c : {Case{"beside the taxi", {}, true}, Case{"across the street", {0, 0, 30}, false}}) {
    SCOPED_TRACE(c.name);
    ResetProcessState();
    const std::string file = DataPath("scenes/GameScene.json");
    engine.LoadSceneNow(SceneLoader::ReadFile(file), file);
    Frames(2);
    Transform& walker = engine.FindWithTag("FpsPlayer")->transform();
    walker.SetPosition(walker.position() + c.walkerShift);
    Get<Button>("Canvas/WalkControls/GetInButton")->Click();
    Frames(1);
    EXPECT_EQ(VehicleEnterExit::Of(engine).vehicle() != nullptr, c.entered);
    EXPECT_EQ(Shown("Canvas/NoCarNearText"), !c.entered);
    Run(1.1);
    EXPECT_FALSE(Shown("Canvas/NoCarNearText"));
  }
}

}  // namespace
}  // namespace fc::gametest
