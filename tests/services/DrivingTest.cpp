// How the city's taxi drives, measured on the car GameScene builds: its top speed, the distance
// it stops in from there, how far it rolls off the gas, its turning circles at 10 and 40 km/h,
// how its steering answers a short press and comes back, kerbs it climbs, and a lap of the loop
// driven by a simple autopilot without a wheel touching a kerb. Each test prints its figures
// ("Driving: ..."); the ranges asserted are those of small real cars, as each test says.
#include <cmath>
#include <fstream>
#include <iostream>

#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/services/CarController.h"
#include "game/services/CarWheel.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

constexpr double kStep = 1.0 / 50;

Json GameSceneFile() {
  std::ifstream in(DataPath("scenes/GameScene.json"));
  return Json::parse(in);
}

// The scene's taxi, as the dealer's first car, facing +z at `at` (its wheels' centres).
Json Taxi(Vec3 at, float yaw = 0) {
  const Json scene = GameSceneFile();
  Json taxi;
  for (const Json& t : scene["templates"])
    if (t["name"] == "Taxi") taxi = t;
  taxi["position"] = {at.x, at.y, at.z};
  taxi["rotation"] = {0, yaw, 0};
  taxi["components"]["CarController"]["canControl"] = true;
  return taxi;
}

// A floor whose top is at y = 0 and, with a kerb, a pavement 0.15 m up from z = 10 on.
Json FlatScene(float yaw = 0, bool kerb = false) {
  Json objects = Json::array();
  objects.push_back({{"name", "Floor"},
                     {"position", {0, -0.5, 0}},
                     {"components", {{"BoxCollider", {{"size", {1000, 1, 1000}}}}}}});
  if (kerb)
    objects.push_back({{"name", "Pavement"},
                       {"position", {0, 0.15f - 0.5f, 30}},
                       {"components", {{"BoxCollider", {{"size", {600, 1, 40}}}}}}});
  objects.push_back(Taxi({0, 0.4f, -250}, yaw));
  return {{"name", "DrivingTest"}, {"objects", objects}};
}

class Driving : public GameTest {
 protected:
  void Start(const Json& scene) {
    engine.time().fixedDeltaTime = float(kStep);
    engine.LoadSceneNow(scene, "driving.json");
    car_ = engine.FindWithTag("Player")->GetComponent<CarController>();
    car_->canControl = true;
    Run(1, 0, 0);  // settles on its wheels
  }
  void Run(float seconds, float vertical, float horizontal) {
    for (int i = 0; i < int(seconds / kStep + 0.5); i++) Step(vertical, horizontal);
  }
  void Step(float vertical, float horizontal) {
    Input& input = Input::Of(engine);
    input.SetAxis(Axis::Vertical, vertical);
    input.SetAxis(Axis::Horizontal, horizontal);
    engine.Frame(kStep);
  }
  // Throttle or brake towards a speed (km/h).
  float Hold(float kmh) const { return std::clamp((kmh - car_->speed()) / 8, -1.0f, 1.0f); }
  Vec3 At() const { return car_->transform().position(); }
  // The front left wheel's turn about the car's up, in degrees (positive: to the right).
  float FrontWheelAngle() const {
    const Transform& car = car_->transform();
    const Vec3 right = car.rotation().inverse() * car_->wheels[0]->transform().right();
    return std::atan2(-right.z, right.x) * kRad2Deg;
  }
  // The widest the front outer wheel's track gets over `seconds` at `kmh` on full lock right.
  float TurningCircle(float kmh) {
    for (int i = 0; i < 400 && car_->speed() < kmh; i++) Step(1, 0);
    Run(4, Hold(kmh), 1);
    std::vector<Vec3> track;
    float turned = 0;
    Vec3 lastForward = car_->transform().forward();
    for (int i = 0; i < 900 && turned < 380; i++) {
      Step(Hold(kmh), 1);
      track.push_back(car_->wheels[0]->transform().position());
      const Vec3 f = car_->transform().forward();
      turned += Angle(lastForward, f);
      lastForward = f;
    }
    EXPECT_GE(turned, 360) << "a whole circle at " << kmh;
    float widest = 0;
    for (size_t a = 0; a < track.size(); a++)
      for (size_t b = a + 1; b < track.size(); b++)
        widest = std::max(widest, std::hypot(track[a].x - track[b].x, track[a].z - track[b].z));
    return widest;
  }

  CarController* car_ = nullptr;
};

// A small car in town tops out well below its own top speed; 60 to 80 km/h is a quick town
// drive, and at it a 110 m block takes about 5 s. Full braking on dry asphalt stops a small car
// from 70 km/h in some 20 to 28 m (0.7 to 1 g); off the gas in gear at 50 km/h it slows by 1.5
// to 3 m/s² (drag, rolling and the engine), so it rolls 30 to 65 m, not a long stretch.
TEST_F(Driving, TopSpeedStoppingAndRollingOff) {
  Start(FlatScene());
  float zeroTo50 = 0;
  for (int i = 0; i < 500; i++) {  // 10 s
    Step(1, 0);
    if (zeroTo50 == 0 && car_->speed() >= 50) zeroTo50 = float(i + 1) * float(kStep);
  }
  const float top = car_->speed();
  Vec3 from = At();
  int steps = 0;
  while (car_->speed() > 0.5f && steps < 1000) Step(-1, 0), steps++;
  const float stopping = std::hypot(At().x - from.x, At().z - from.z);
  // Up to 50 km/h, then off the gas.
  while (car_->speed() < 50) Step(1, 0);
  from = At();
  steps = 0;
  while (car_->speed() > 0.5f && steps < 3000) Step(0, 0), steps++;
  const float rolled = std::hypot(At().x - from.x, At().z - from.z);
  std::cout << "Driving: top speed " << top << " km/h, 0-50 km/h in " << zeroTo50 << " s, stops from top speed in "
            << stopping << " m, rolls " << rolled << " m off the gas from 50 km/h\n";
  EXPECT_GT(top, 60);
  EXPECT_LT(top, 80);
  EXPECT_GT(stopping, 16);
  EXPECT_LT(stopping, 30);
  EXPECT_GT(rolled, 25);
  EXPECT_LT(rolled, 65);
  EXPECT_GT(car_->transform().up().y, 0.95f);
}

// A compact car's turning circle at walking pace is 10 to 12 m, kerb to kerb. At 40 km/h a
// driver on full lock should not spin or roll it, and the speed-aware steering keeps the circle
// to what 0.4 to 0.8 g of sideways grip allows: 30 to 65 m across.
TEST_F(Driving, TurningCircles) {
  Start(FlatScene());
  const float slow = TurningCircle(10);
  EXPECT_GT(car_->transform().up().y, 0.95f);
  Run(3, -1, 0);
  const float fast = TurningCircle(40);
  std::cout << "Driving: turning circle " << slow << " m at 10 km/h, " << fast << " m at 40 km/h\n";
  EXPECT_GT(slow, 9);
  EXPECT_LT(slow, 12);
  EXPECT_GT(fast, 30);
  EXPECT_LT(fast, 65);
  EXPECT_GT(car_->transform().up().y, 0.95f);
}

// At parking speed a short press (0.2 s, a tap on the steering button) turns the wheels all the
// way, and once let go they come back to straight within a quarter second, on their own.
TEST_F(Driving, SteeringAnswersAShortPressAndCentresItself) {
  Start(FlatScene());
  while (car_->speed() < 10) Step(1, 0);
  float most = 0;
  for (int i = 0; i < 10; i++) {
    Step(Hold(10), 1);
    most = std::max(most, FrontWheelAngle());
  }
  int back = 0;
  while (std::fabs(FrontWheelAngle()) > 0.5f && back < 100) Step(Hold(10), 0), back++;
  std::cout << "Driving: a 0.2 s press turns the wheels " << most << " degrees, straight again in "
            << float(back) * float(kStep) << " s\n";
  EXPECT_GT(most, 0.95f * car_->maxSteerAngle);
  EXPECT_LE(float(back) * float(kStep), 0.25f);
}

// A kerb 0.15 m high, met square on at a crawl or up to 30 degrees off: the car climbs it and
// drives on. Met at 60 degrees off (a shallow 30 to the kerb) it rides along with its near wheels
// up; it is not held there: steering into the kerb takes it up, steering away brings it down.
TEST_F(Driving, ClimbsAKerbOrLeavesIt) {
  auto approach = [&](float yaw) {
    ResetProcessState();
    Start(FlatScene(yaw, true));
    car_->transform().SetPosition({0, 0.4f, 3});
    Run(1, 0, 0);
    for (int i = 0; i < 500 && At().z < 20; i++) Step(Hold(8), 0);
  };
  for (float yaw : {0.0f, 10.0f, 30.0f}) {
    SCOPED_TRACE(yaw);
    approach(yaw);
    std::cout << "Driving: at " << yaw << " degrees onto the kerb, " << At().z - 10 << " m past it\n";
    EXPECT_GT(At().z, 20);
    EXPECT_GT(At().y, 0.15f + 0.2f);
  }
  for (float steer : {-1.0f, 1.0f}) {  // into the kerb (left), away from it (right)
    SCOPED_TRACE(steer);
    approach(60);
    EXPECT_LT(At().z, 20);  // riding along it
    Run(2, Hold(8), steer);
    Run(2, Hold(8), 0);
    int up = 0;
    for (const auto& w : car_->wheels) up += w->transform().position().y > 0.45f;
    EXPECT_EQ(up, steer < 0 ? 4 : 0);
    EXPECT_GT(car_->speed(), 5);
  }
}

// GameScene's loop, once round: the roads along x and z = ±60, 10 m wide, on the outer lane (as
// a car keeping right drives it anticlockwise), 3.5 m from the ring's kerb, at 40 km/h on the straights and 15 km/h round the corners, steered
// at a point a few metres ahead. No wheel comes within 0.15 m of a pavement (the tyre's half
// width), and the car comes back to where it set out.
TEST_F(Driving, LapOfTheLoopWithoutTouchingAKerb) {
  Json scene = GameSceneFile();
  Json& objects = scene["objects"];
  for (size_t i = 0; i < objects.size(); i++)
    if (objects[i]["name"] == "CarLoader") objects.erase(i);  // the car of this test instead
  objects.push_back(Taxi({-20, 0.45f, -61.5f}, 90));
  Start(scene);
  const float lane = 61.5f;
  const std::vector<Vec3> corners{{lane, 0, -lane}, {lane, 0, lane}, {-lane, 0, lane}, {-lane, 0, -lane}};
  // The pavements: the four blocks and the ring round the loop.
  struct Rect {
    float x0, x1, z0, z1;
  };
  std::vector<Rect> pavements;
  for (float a : {-55.0f, 5.0f})
    for (float b : {-55.0f, 5.0f}) pavements.push_back({a, a + 50, b, b + 50});
  pavements.push_back({-80, 80, -80, -65});
  pavements.push_back({-80, 80, 65, 80});
  pavements.push_back({-80, -65, -65, 65});
  pavements.push_back({65, 80, -65, 65});
  // The path: the lane's straights, each corner rounded by a curve from 10 m before it to 10 m
  // after it (a quadratic Bézier on the corner, some 7 m across at its tightest, which passes
  // 5.7 m from the block's corner).
  struct Point {
    Vec3 at;
    bool corner;
  };
  std::vector<Point> path;
  for (size_t c = 0; c < 4; c++) {
    const Vec3 from = corners[(c + 3) % 4], corner = corners[c], to = corners[(c + 1) % 4];
    const Vec3 in = (corner - from).normalized(), out = (to - corner).normalized();
    const Vec3 a = corner - in * 10, b = corner + out * 10;
    for (float d = 10; d < Distance(from, corner) - 10; d += 0.5f) path.push_back({from + in * d, false});
    for (float t = 0; t < 1; t += 0.025f)
      path.push_back({a * ((1 - t) * (1 - t)) + corner * (2 * t * (1 - t)) + b * (t * t), true});
  }
  float nearest = 1e9f;
  size_t on = 0;  // the path point the car is at, counted on past the end of the path
  int steps = 0;
  const size_t lap = path.size();
  auto point = [&](size_t i) { return path[i % lap]; };
  while (Distance(point(on + 1).at, At()) < Distance(point(on).at, At())) on++;
  const size_t end = on + lap;
  for (; steps < 6000 && on < end; steps++) {
    const Vec3 at = At();
    while (Distance(point(on + 1).at, at) < Distance(point(on).at, at)) on++;
    const Vec3 aim = point(on + 10).at;  // 5 m ahead
    bool cornerAhead = false;
    for (size_t i = on; i < on + 30; i++) cornerAhead |= point(i).corner;  // within 15 m
    const Vec3 local = car_->transform().rotation().inverse() * (aim - at);
    const float heading = std::atan2(local.x, local.z);
    Step(Hold(cornerAhead ? 15 : 40), std::clamp(heading / 0.3f, -1.0f, 1.0f));
    for (const auto& w : car_->wheels) {
      const Vec3 p = w->transform().position();
      for (const Rect& r : pavements) {
        const float dx = std::max({r.x0 - p.x, 0.0f, p.x - r.x1}), dz = std::max({r.z0 - p.z, 0.0f, p.z - r.z1});
        nearest = std::min(nearest, std::hypot(dx, dz));
      }
    }
  }
  const bool home = on >= end && Distance(At(), point(end).at) < 2;
  std::cout << "Driving: a lap of the loop in " << float(steps) * float(kStep) << " s, its wheels at least "
            << nearest << " m from a kerb\n";
  EXPECT_TRUE(home);
  EXPECT_GT(nearest, 0.15f);
}

}  // namespace
}  // namespace fc::gametest
