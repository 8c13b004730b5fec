// The commute zone: the parking test (wheels of any car counted, the tagged car's speed), the
// panel offered once per stay, "CarToWork" from the car whose wheel came in last, and the accept.
#include <algorithm>

#include "engine/store/SettingsStore.h"
#include "game/flow/SaveKeys.h"
#include "game/missions/GoToWork.h"
#include "game/missions/ParkingTest.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/services/CarTestSupport.h"

namespace fc::cartest {
namespace {

// The car "Car" (tagged "Player", car index 1) stands at the origin facing +z, its wheels at
// x = ±0.8, z = ±1.35; "Other" (index 3, untagged) stands nose to tail behind it, its front
// wheels at z = -3.65. The zone is a trigger box.
Json Scene(Vec3 zoneAt, Vec3 zoneSize, const Json& more = Json::array(), bool driven = false) {
  Json other = CarObject("Other", {0, 0.4f, -5}, 0, false);
  other["tag"] = "Untagged";
  other["components"]["NewCarData"] = {{"carIndex", 3}};
  Json objects = Json::array(
      {other,
       {{"name", "Zone"},
        {"position", {zoneAt.x, zoneAt.y, zoneAt.z}},
        {"components",
         {{"BoxCollider", {{"size", {zoneSize.x, zoneSize.y, zoneSize.z}}, {"isTrigger", true}}},
          {"GoToWork", {{"gotoWorkPanel", "Canvas/WorkPanel"}}}}}},
       {{"name", "Canvas"}, {"children", {{{"name", "WorkPanel"}, {"active", false}}}}}});
  for (const auto& o : more) objects.push_back(o);
  Json scene = CarScene(objects);
  for (auto& o : scene["objects"])
    if (o["name"] == "Car") {
      o["components"]["CarController"]["canControl"] = driven;
      o["components"]["NewCarData"] = {{"carIndex", 1}};
    }
  return scene;
}

// A lone collider tagged as given, belonging to no car.
Json Stray(const std::string& name, const std::string& tag, Vec3 at) {
  return {{"name", name}, {"tag", tag}, {"position", {at.x, at.y, at.z}}, {"components", {{"SphereCollider", {{"radius", 0.35}}}}}};
}

struct Commute : CarWorld {
  explicit Commute(const Json& scene) : CarWorld(scene) { EXPECT_TRUE(engine.module<SettingsStore>().Open(":memory:")); }
  GoToWork& zone() { return *engine.FindByPath("Zone")->GetComponent<GoToWork>(); }
  int count() { return playertest::Declared<int>(zone(), "collisionCount"); }
  bool offered() { return engine.FindByPath("Canvas/WorkPanel")->activeSelf(); }
  int carToWork() { return Read(engine.module<SettingsStore>(), SaveKeys::CarToWork); }
  void MoveCar(const std::string& name, Vec3 to) { car(name).transform().SetPosition(to); }
};

TEST(ParkingTest, MoreThanThreeWheelsAtAtMostAFifthCount) {
  struct Case {
    int wheels;
    float speed;
    bool parked;
  };
  for (const Case& c : {Case{3, 0, false}, Case{4, 0.2f, true}, Case{4, 0.21f, false}, Case{5, 0, true}, Case{0, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.wheels << " wheels at " << c.speed);
    EXPECT_EQ(ParkingTest::Parked(c.wheels, c.speed), c.parked);
  }
}

TEST(GoToWork, CountsTheWheelsOfAnyCarAndOffersThePanelForFourStandingStill) {
  struct Case {
    const char* what;
    Vec3 zoneAt, zoneSize;
    Json more;
    int count;
  };
  const Json none = Json::array();
  for (const Case& c : {
           Case{"the whole car", {0, 0.5f, 0}, {4, 2, 5}, none, 4},
           Case{"its front axle", {0, 0.5f, 1.35f}, {4, 2, 1}, none, 2},
           Case{"its front axle and a stray wheel", {0, 0.5f, 1.35f}, {4, 2, 1},
                Json::array({Stray("Stray", "Wheel", {0, 0.4f, 1.35f})}), 3},
           Case{"its rear axle and the other car's front axle", {0, 0.5f, -2.5f}, {4, 2, 2.4f}, none, 4},
           Case{"the whole car and a ball of another tag", {0, 0.5f, 0}, {4, 2, 5},
                Json::array({Stray("Ball", "Untagged", {0, 0.4f, 0})}), 4},
       }) {
    SCOPED_TRACE(c.what);
    Commute w(Scene(c.zoneAt, c.zoneSize, c.more));
    w.Drive(1);
    EXPECT_EQ(w.count(), c.count);
    EXPECT_EQ(w.offered(), c.count > 3);
  }
}

TEST(GoToWork, ACarDrivingThroughIsNotParkedUntilItStops) {
  Commute w(Scene({0, 0.5f, 30}, {6, 2, 40}, Json::array(), true));
  w.Drive(3, 1, 0);
  ASSERT_GT(w.Position().z, 13) << "in the zone";
  ASSERT_EQ(w.count(), 4);
  EXPECT_GT(w.car().speed(), 1);
  EXPECT_FALSE(w.offered());
  for (int i = 0; i < 200 && w.car().speed() > 0.2f; i++) {
    w.Drive(float(kStep), -1, 0);
    if (w.car().speed() > 0.2f) EXPECT_FALSE(w.offered());
  }
  ASSERT_EQ(w.count(), 4);
  w.Drive(float(kStep), 0, 0);
  EXPECT_TRUE(w.offered());
}

TEST(GoToWork, DecliningWhileParkedKeepsThePanelAwayUntilEveryWheelHasLeftAndComeBack) {
  Commute w(Scene({0, 0.5f, 0}, {4, 2, 5}));
  w.Drive(1);
  ASSERT_TRUE(w.offered());
  w.engine.CallOperation(*w.engine.FindByPath("Zone"), "GoToWork.GoToWorkDecline", Json());
  w.Drive(2);
  EXPECT_FALSE(w.offered());
  // Half out and back: still the same stay.
  w.MoveCar("Car", {0, 0.4f, 2.5f});
  w.Drive(1);
  EXPECT_EQ(w.count(), 2);
  w.MoveCar("Car", {0, 0.4f, 0});
  w.Drive(1);
  EXPECT_EQ(w.count(), 4);
  EXPECT_FALSE(w.offered());
  // All out, then in again.
  w.MoveCar("Car", {10, 0.4f, 0});
  w.Drive(1);
  EXPECT_EQ(w.count(), 0);
  w.MoveCar("Car", {0, 0.4f, 0});
  w.Drive(1);
  EXPECT_TRUE(w.offered());
}

TEST(GoToWork, CarToWorkHoldsTheCarWhoseWheelEnteredLast) {
  Commute w(Scene({0, 0.5f, -2.5f}, {4, 2, 2.4f}, Json::array({Stray("Stray", "Wheel", {20, 0.4f, 0})})));
  w.Drive(1);  // the rear wheels of the car and the front ones of the other came in together
  const int first = w.carToWork();
  EXPECT_TRUE(first == 1 || first == 3) << first;
  struct Step {
    const char* what;
    std::string car;
    Vec3 away, back;
    int carToWork;
  };
  for (const Step& s : {Step{"the other car goes and comes back", "Other", {20, 0.4f, -5}, {0, 0.4f, -5}, 3},
                        Step{"the car goes and comes back", "Car", {-20, 0.4f, 0}, {0, 0.4f, 0}, 1}}) {
    SCOPED_TRACE(s.what);
    w.MoveCar(s.car, s.away);
    w.Drive(0.5f);
    w.MoveCar(s.car, s.back);
    w.Drive(0.5f);
    EXPECT_EQ(w.carToWork(), s.carToWork);
  }
  // A wheel of no known car counts but leaves the key alone.
  w.engine.FindByPath("Stray")->transform().SetPosition({0, 0.4f, -2.5f});
  w.Drive(0.5f);
  EXPECT_EQ(w.count(), 5);
  EXPECT_EQ(w.carToWork(), 1);
}

TEST(GoToWork, AcceptHidesThePanelAndLoadsTheWorkSceneWhenThereIsOne) {
  for (bool workSceneExists : {true, false}) {
    SCOPED_TRACE(workSceneExists ? "with a work scene" : "without one");
    Commute w(Scene({0, 0.5f, 0}, {4, 2, 5}));
    if (workSceneExists) w.engine.RegisterScene("WorkScene", Json{{"name", "WorkScene"}, {"objects", Json::array()}});
    w.Drive(1);
    ASSERT_TRUE(w.offered());
    w.engine.CallOperation(*w.engine.FindByPath("Zone"), "GoToWork.GoToWorkAccept", Json());
    EXPECT_FALSE(w.offered());
    w.Drive(float(kStep) * 2);
    EXPECT_EQ(w.engine.sceneName(), workSceneExists ? "WorkScene" : "CarTest");
    const auto& log = w.engine.log().lines();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Scene \"WorkScene\" couldn't be loaded: no scene of that name"),
              workSceneExists ? 0 : 1);
  }
}

}  // namespace
}  // namespace fc::cartest
