// Getting in and out: the nearest car within reach, the switches, the cameras and controls, and
// where the player is put down (the driver's door, another side when that is blocked).
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Camera.h"
#include "engine/ui/DesktopControls.h"
#include "game/services/VehicleEnterExit.h"
#include "tests/services/CarTestSupport.h"

namespace fc::cartest {
namespace {

Json Walker(Vec3 at) {
  return {{"name", "Walker"},
          {"tag", "FpsPlayer"},
          {"position", {at.x, at.y, at.z}},
          {"components",
           {{"CharacterMover", {{"height", 2}, {"radius", 0.5}, {"skinWidth", 0.08}}}, {"VehiclePlayer", Json::object()}}},
          {"children", {{{"name", "Camera"}, {"position", {0, 0.9, 0}}, {"components", {{"Camera", Json::object()}}}}}}};
}

Json Box(const std::string& name, Vec3 at, Vec3 size) {
  return {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", {{"BoxCollider", {{"size", {size.x, size.y, size.z}}}}}}};
}

Json Scene(Vec3 walkerAt, const Json& more = Json::array()) {
  Json objects = Json::array({Walker(walkerAt), {{"name", "WalkControls"}}, {{"name", "DriveControls"}, {"active", false}},
                              {{"name", "UseButton"}, {"components", {{"RectTransform", Json::object()}, {"UIInteractionButton", Json::object()}}}},
                              {{"name", "Service"},
                               {"components", {{"VehicleEnterExit", {{"walkingControls", "WalkControls"}, {"drivingControls", "DriveControls"}}}}}}});
  for (const auto& o : more) objects.push_back(o);
  Json scene = CarScene(objects);
  for (auto& o : scene["objects"])
    if (o["name"] == "Car") o["components"]["CarController"]["canControl"] = false;
  return scene;
}

struct EnterExit : CarWorld {
  using CarWorld::CarWorld;
  VehicleEnterExit& service() { return VehicleEnterExit::Of(engine); }
  GameObject& walker() { return *engine.FindByPath("Walker"); }
  // The walker's position in the car's frame.
  Vec3 WalkerInCar() { return car().transform().InverseTransformPoint(walker().transform().position()); }
  bool WalkerOverlapsSomething() {
    const Vec3 p = walker().transform().position();
    walker().SetActive(false);  // its own capsule out of the way
    const bool overlaps = engine.module<PhysicsWorld>().CheckCapsule(p - Vec3{0, 0.5f, 0}, p + Vec3{0, 0.5f, 0}, 0.5f);
    walker().SetActive(true);
    return overlaps;
  }
};

TEST(VehicleEnterExit, EntersTheNearCarAndLeavesByTheDriversDoor) {
  EnterExit w(Scene({-2.2f, 1.2f, 0.5f}));
  w.Drive(0.5f);
  ASSERT_EQ(w.service().player().get(), &w.walker());
  ASSERT_EQ(w.service().target().get(), &w.car());
  EXPECT_EQ(Camera::Main(w.engine)->gameObject().name(), "Camera");

  w.service().Interact();
  EXPECT_EQ(w.service().vehicle().get(), &w.car());
  EXPECT_FALSE(w.walker().activeSelf());
  EXPECT_TRUE(w.car().canControl);
  EXPECT_FALSE(w.engine.FindByPath("WalkControls")->activeSelf());
  EXPECT_TRUE(w.engine.FindByPath("DriveControls")->activeSelf());
  EXPECT_EQ(w.service().target().get(), nullptr);
  w.Drive(2, 1, 0);
  EXPECT_GT(w.Position().z, 5);
  // The camera follows from behind.
  Camera* view = Camera::Main(w.engine);
  ASSERT_NE(view, nullptr);
  EXPECT_NE(view->gameObject().name(), "Camera");
  EXPECT_LT(view->transform().position().z, w.Position().z - 3);
  EXPECT_GT(view->transform().position().y, w.Position().y + 1);

  for (int i = 0; i < 100 && w.car().speed() > 1; i++) w.Drive(float(kStep), -1, 0);
  w.service().Interact();
  EXPECT_EQ(w.service().vehicle().get(), nullptr);
  EXPECT_FALSE(w.car().canControl);
  EXPECT_TRUE(w.walker().activeSelf());
  EXPECT_TRUE(w.engine.FindByPath("WalkControls")->activeSelf());
  EXPECT_FALSE(w.engine.FindByPath("DriveControls")->activeSelf());
  EXPECT_EQ(Camera::Main(w.engine)->gameObject().name(), "Camera");
  const Vec3 beside = w.WalkerInCar();
  EXPECT_LT(beside.x, -1.3f);  // the driver's side, close by
  EXPECT_GT(beside.x, -2.2f);
  EXPECT_NEAR(w.walker().transform().position().y, 1.08f, 0.02f);  // standing on the floor
  EXPECT_FALSE(w.WalkerOverlapsSomething());
  // The car is held: the driver's gas is gone and the brakes stop it.
  w.Drive(3, 1, 0);
  EXPECT_LT(w.car().speed(), 0.2f);
  const Vec3 parked = w.Position();
  w.Drive(1, 1, 0);
  EXPECT_LT(Distance(w.Position(), parked), 0.05f);
  // And back in with the desktop key (it clicks the use button): the next throttle lets it go.
  DesktopControls::Of(w.engine).OnKey(Key::E, true);
  DesktopControls::Of(w.engine).OnKey(Key::E, false);
  EXPECT_EQ(w.service().vehicle().get(), &w.car());
  w.Drive(1.5f, 1, 0);
  EXPECT_GT(Distance(w.Position(), parked), 1);
}

TEST(VehicleEnterExit, ABlockedDoorSideSendsThePlayerToAnotherAndNoRoomKeepsThemIn) {
  struct Case {
    const char* what;
    Json walls;
    int side;  // where the player stands after: -1 left, 1 right, 0 still in the car
  };
  const Json left = Box("WallL", {-1.6f, 1, 0}, {0.4f, 2, 8});
  const Json right = Box("WallR", {1.6f, 1, 0}, {0.4f, 2, 8});
  const Json back = Box("WallB", {0, 1, -3.2f}, {6, 2, 0.4f});
  const Json front = Box("WallF", {0, 1, 3.2f}, {6, 2, 0.4f});
  for (const Case& c : {Case{"left wall", Json::array({left}), 1}, Case{"right wall", Json::array({right}), -1},
                        Case{"walled in", Json::array({left, right, back, front}), 0}}) {
    SCOPED_TRACE(c.what);
    EnterExit w(Scene({-2.4f, 1.2f, 0}, c.walls));
    w.Drive(0.5f);
    ASSERT_NE(w.service().target().get(), nullptr);
    w.service().Interact();
    w.Drive(0.5f);
    w.service().Interact();
    if (c.side == 0) {
      EXPECT_EQ(w.service().vehicle().get(), &w.car());
      EXPECT_FALSE(w.walker().activeSelf());
      continue;
    }
    EXPECT_EQ(w.service().vehicle().get(), nullptr);
    EXPECT_GT(w.WalkerInCar().x * float(c.side), 1.3f);
    EXPECT_FALSE(w.WalkerOverlapsSomething());
  }
}

// A scene the player arrives at seats them in the car while a shot riding in it plays; getting
// out before it ends must not leave that shot drawn over the walk.
TEST(VehicleEnterExit, GettingOutEndsAShotRidingInTheCar) {
  EnterExit w(Scene({-2.2f, 1.2f, 0.5f}));
  GameObject* shot = w.engine.CreateObject("Shot", &w.car().transform());
  shot->AddComponent<Camera>();
  w.service().Enter(w.car());
  w.Drive(0.5f);
  ASSERT_EQ(Camera::Main(w.engine)->gameObject().name(), "Shot");  // the car is the "Player" while it plays

  w.service().Interact();
  ASSERT_EQ(w.service().vehicle().get(), nullptr);
  EXPECT_FALSE(shot->activeSelf());
  EXPECT_EQ(Camera::Main(w.engine)->gameObject().name(), "Camera");
  EXPECT_TRUE(w.car().gameObject().activeSelf());
}

TEST(VehicleEnterExit, ACarOutOfReachIsNoTarget) {
  EnterExit w(Scene({-4.5f, 1.2f, 0}));
  w.Drive(0.5f);
  EXPECT_EQ(w.service().target().get(), nullptr);
  w.service().Interact();
  EXPECT_TRUE(w.walker().activeSelf());
  EXPECT_FALSE(w.car().canControl);
}

}  // namespace
}  // namespace fc::cartest
