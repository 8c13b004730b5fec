// Car loading and extensions: the car of "CarToWork" placed at the spawn point with the player
// in it, and the objects tagged "CarExtension" detached from their parents in place.
#include "game/economy/CarExtensionManager.h"
#include "game/economy/CarLoader.h"
#include "game/economy/ChosenCarLoader.h"
#include "game/economy/NewCarData.h"
#include "game/services/CarController.h"
#include "game/services/VehicleEnterExit.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

// The list has three places, the last one empty. Templates are not objects of the scene until the
// loader creates one, so finding a NewCarData in the scene means that a car was placed.
constexpr const char* kWork = R"({"name": "WorkScene", "objects": [
  {"name": "Spawn", "position": [10, 0.5, -4], "rotation": [0, 90, 0]},
  {"name": "Loader", "components": {"CarLoader": {
    "cars": ["template:Taxi", "template:Van", null], "carSpawnPoint": "Spawn"}}}],
  "templates": [
    {"name": "Taxi", "components": {"NewCarData": {"carIndex": 0}}},
    {"name": "Van", "components": {"NewCarData": {"carIndex": 1}}}]})";

// One stored value and the car it should lead to. The value -100 is a marker of the test and never
// reaches the store.
struct LoadCase {
  const char* name;
  int carToWork;  // -100: never written
  const char* placed;  // "" for none
};

class CarLoaderTest : public GameTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(CarLoaderTest, PlacesTheCarOfCarToWorkAtTheSpawnPoint) {
  const LoadCase& c = GetParam();
  if (c.carToWork != -100) Write(store(), SaveKeys::CarToWork, c.carToWork);
  Load(kWork);
  Frames(1);
  std::vector<GameObject*> cars;
  // Searches by component over all objects instead of by name, so a wrong car or a second one is
  // noticed too.
  for (const auto& o : engine.objects())
    if (o->GetComponent<NewCarData>()) cars.push_back(o.get());
  // True when the string is empty, since its first character is then the terminator.
  if (!*c.placed) {
    EXPECT_TRUE(cars.empty());
    return;
  }
  ASSERT_EQ(cars.size(), 1u);
  GameObject* placed = cars[0];
  EXPECT_EQ(placed->name(), c.placed);
  Vec3 p = placed->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 0.5, 1e-4);
  EXPECT_NEAR(p.z, -4, 1e-4);
  // The spawn point is turned by 90 degrees about y, and the car has to take over its rotation as
  // well as its position.
  EXPECT_NEAR(placed->transform().eulerAngles().y, 90, 1e-3);
}

// A value never written acts as 0. Index 2 is the null place, 3 is one past the end and -1 lies
// before the start; these three place nothing, whereas the city's loader, tested below, falls back
// to the first car.
INSTANTIATE_TEST_SUITE_P(Values, CarLoaderTest,
                         ::testing::Values(LoadCase{"NeverWrittenPlacesCarZero", -100, "Taxi"},
                                           LoadCase{"Zero", 0, "Taxi"}, LoadCase{"One", 1, "Van"},
                                           LoadCase{"EmptyPlaceInTheList", 2, ""},
                                           LoadCase{"PastTheEndPlacesNone", 3, ""},
                                           LoadCase{"NegativePlacesNone", -1, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

class CarLoadingTest : public GameTest {};

// The city places the dealer's choice while its objects are created: a component that looks for
// the car tagged "Player" before its first frame finds it.
TEST_F(CarLoadingTest, TheCityPlacesTheChosenCarBeforeAnyoneLooksForIt) {
  struct Case {
    int chosen;  // -100: never written
    const char* placed;
  };
  // The list holds two cars, so 7 and -2 are out of range and give the taxi, as a choice never
  // written does. The van case shows that a valid choice is really followed.
  for (const Case& c : {Case{-100, "Taxi"}, Case{1, "Van"}, Case{0, "Taxi"}, Case{7, "Taxi"}, Case{-2, "Taxi"}}) {
    SCOPED_TRACE(c.chosen);
    // The store outlasts the loads in this loop; without clearing it, the choice of one round
    // would still be there in the next.
    store().DeleteAll();
    if (c.chosen != -100) Write(store(), SaveKeys::ChosenCar, c.chosen);
    Load(R"({"name": "GameScene", "objects": [
      {"name": "Spawn", "position": [3, 0.5, 7], "rotation": [0, -90, 0]},
      {"name": "Loader", "components": {"ChosenCarLoader": {"cars": ["template:Taxi", "template:Van"], "carSpawnPoint": "Spawn"}}}],
      "templates": [{"name": "Taxi", "tag": "Player", "components": {"NewCarData": {"carIndex": 0}}},
                    {"name": "Van", "tag": "Player", "components": {"NewCarData": {"carIndex": 1}}}]})");
    // Looked up straight after the load, with no Frames call between, so a loader that placed its
    // car only in its first frame would give null here.
    GameObject* car = engine.FindWithTag("Player");
    // Stops the whole test, not just this round, because the lines below dereference the car.
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), c.placed);
    EXPECT_LT(Distance(car->transform().position(), {3, 0.5f, 7}), 1e-4f);
  }
}

// The list has a car at place 0, which an unwritten store value selects, so the missing spawn
// point is the only reason that nothing is placed.
TEST_F(CarLoadingTest, CarLoaderWithoutSpawnPointPlacesNothing) {
  Load(R"({"name": "W", "objects": [{"name": "Loader", "components": {"CarLoader": {"cars": ["template:Taxi"]}}}],
    "templates": [{"name": "Taxi", "components": {"NewCarData": {}}}]})");
  Frames(1);
  EXPECT_EQ(Object("Taxi"), nullptr);
}

// The player arrives driving: the walker of the scene sits in the placed car, hidden, with the
// driving controls on, so the use button gets them out of that car.
TEST_F(CarLoadingTest, TheWalkingPlayerArrivesInThePlacedCar) {
  Load(R"({"name": "WorkScene", "objects": [
    {"name": "Walker", "components": {"VehiclePlayer": {}}},
    {"name": "WalkControls"}, {"name": "DriveControls", "active": false},
    {"name": "Service", "components": {"VehicleEnterExit": {"walkingControls": "WalkControls", "drivingControls": "DriveControls"}}},
    {"name": "Spawn", "position": [10, 0.5, -4]},
    {"name": "Loader", "components": {"CarLoader": {"cars": ["template:Taxi"], "carSpawnPoint": "Spawn"}}}],
    "templates": [{"name": "Taxi", "components": {"CarController": {"canControl": false}}}]})");
  Frames(1);
  auto* service = Get<VehicleEnterExit>("Service");
  ASSERT_NE(service->vehicle().get(), nullptr);
  EXPECT_EQ(service->vehicle()->gameObject().name(), "Taxi");
  // The template starts with canControl false, so true here shows that the player was really put
  // in control of the car.
  EXPECT_TRUE(service->vehicle()->canControl);
  EXPECT_FALSE(Shown("Walker"));
  EXPECT_FALSE(Shown("WalkControls"));
  EXPECT_TRUE(Shown("DriveControls"));
}

// The parent is moved, turned and scaled, so an object that merely kept its local values when
// detached would end up in another place, rotation and size.
TEST_F(CarLoadingTest, CarExtensionsAreDetachedKeepingTheirPlaceRotationAndSize) {
  Load(R"({"name": "W", "objects": [
    {"name": "Car", "position": [5, 0, 5], "rotation": [0, 90, 0], "scale": [2, 2, 2], "children": [
      {"name": "Roof", "tag": "CarExtension", "position": [0, 1, 1], "scale": [1, 0.5, 1]},
      {"name": "Seat", "position": [0, 0.5, 0]}]},
    {"name": "Extensions", "components": {"CarExtensionManager": {}}}]})");
  GameObject* roof = Object("Car/Roof");
  ASSERT_NE(roof, nullptr);
  // World values, taken before the first frame because the detaching happens in it. They are the
  // reference for the comparison below.
  const Vec3 p = roof->transform().position(), s = roof->transform().lossyScale();
  const Vec3 e = roof->transform().eulerAngles();
  Frames(1);
  EXPECT_EQ(roof->transform().parent(), nullptr);
  // Found by its bare name, which makes it a root object now, and it is the same object rather
  // than a copy.
  EXPECT_EQ(Object("Roof"), roof);
  EXPECT_NE(Object("Car/Seat"), nullptr);  // untagged children stay
  const Vec3 p2 = roof->transform().position(), s2 = roof->transform().lossyScale();
  const Vec3 e2 = roof->transform().eulerAngles();
  EXPECT_NEAR(p2.x, p.x, 1e-4);
  EXPECT_NEAR(p2.y, p.y, 1e-4);
  EXPECT_NEAR(p2.z, p.z, 1e-4);
  EXPECT_NEAR(e2.y, e.y, 1e-3);
  EXPECT_NEAR(s2.x, s.x, 1e-5);
  EXPECT_NEAR(s2.y, s.y, 1e-5);
  // The car's scale 2 times the roof's 0.5 gives 1. The fixed number catches a world scale that is
  // wrong in the same way before and after.
  EXPECT_NEAR(s2.y, 1.0, 1e-5);
}

}  // namespace
}  // namespace fc::gametest
