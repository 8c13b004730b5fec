// The chase camera: behind and above the car in the open; in front of a wall that stands in its
// place (never inside it), and back out once the car has left the wall; a trigger volume does
// not push it in.
#include "game/services/VehicleCamera.h"

#include "tests/services/CarTestSupport.h"

namespace fc::cartest {
namespace {

Json Camera() {
  return {{"name", "ChaseCam"}, {"components", {{"VehicleCamera", {{"target", "Car"}}}}}};
}

// A wall 1 m thick and 10 m tall across the floor, centred on z; or a trigger volume there.
Json Wall(float z, bool trigger = false) {
  return {{"name", "Wall"},
          {"position", {0, 5, z}},
          {"components", {{"BoxCollider", {{"size", {40, 10, 1}}, {"isTrigger", trigger}}}}}};
}

TEST(VehicleCamera, StaysOutOfWallsBehindTheCar) {
  struct Case {
    const char* what;
    Json extra;
    float nearestBehind, farthestBehind;  // how far behind the car the camera ends, along z
  };
  for (const Case& c : {Case{"open", Json::array({Camera()}), 6.3f, 6.7f},
                        Case{"wall 3 m behind", Json::array({Camera(), Wall(-3.5f)}), 1, 3},
                        Case{"trigger behind", Json::array({Camera(), Wall(-3.5f, true)}), 6.3f, 6.7f}}) {
    SCOPED_TRACE(c.what);
    CarWorld w(CarScene(c.extra));
    w.Drive(3);
    const Vec3 cam = w.engine.FindActiveByName("ChaseCam")->transform().position();
    const float behind = w.Position().z - cam.z;
    EXPECT_GT(behind, c.nearestBehind);
    EXPECT_LT(behind, c.farthestBehind);
  }
}

TEST(VehicleCamera, ComesBackOutWhenTheCarLeavesTheWall) {
  CarWorld w(CarScene(Json::array({Camera(), Wall(-3.5f)})));
  w.Drive(2);
  w.Drive(3, 0.5f);  // 15 m or so away from the wall
  w.Drive(3);
  const Vec3 cam = w.engine.FindActiveByName("ChaseCam")->transform().position();
  EXPECT_GT(cam.z, -3);
  EXPECT_GT(w.Position().z - cam.z, 6);
}

}  // namespace
}  // namespace fc::cartest
