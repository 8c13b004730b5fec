// The route navigator: the way from the car to the target along the roads round a corner, looked
// up again when the target changes, every second and at once when the car strays, and cleared
// on stopping; the report's navigator entry follows it.
#include "game/services/RouteNavigator.h"

#include <cmath>

#include "game/services/RouteNavigatorOverlay.h"

#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

// An L of two roads 8 m wide on layer 8: one along x (x 0..60, z 0..8), one along z (x 52..60,
// z 0..60). The ground between them is on layer 0, which the navigator does not drive on.
constexpr const char* kRoads = R"({"objects": [
  {"name": "RoadX", "layer": 8, "position": [30, -0.5, 4], "components": {"BoxCollider": {"size": [60, 1, 8]}}},
  {"name": "RoadZ", "layer": 8, "position": [56, -0.5, 30], "components": {"BoxCollider": {"size": [8, 1, 60]}}},
  {"name": "Park", "position": [26, -0.5, 34], "components": {"BoxCollider": {"size": [52, 1, 52]}}},
  {"name": "Car", "tag": "Player", "position": [5, 0.5, 4]},
  {"name": "Navigator", "components": {"RouteNavigator": {"roadLayers": 256}}}]})";

bool OnARoad(Vec3 p) {
  const bool alongX = p.x > -0.1f && p.x < 60.1f && p.z > -0.1f && p.z < 8.1f;
  const bool alongZ = p.x > 51.9f && p.x < 60.1f && p.z > -0.1f && p.z < 60.1f;
  return alongX || alongZ;
}

class RouteNavigatorTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Load(kRoads);
    Frames(1);
    navigator = RouteNavigator::Find(engine);
    ASSERT_NE(navigator, nullptr);
  }
  void MoveCar(Vec3 to) { Object("Car")->transform().SetPosition(to); }
  RouteNavigator* navigator = nullptr;
};

TEST_F(RouteNavigatorTest, TheRouteRunsAlongTheRoadsRoundTheCornerToTheTarget) {
  Call("Navigator", "RouteNavigator.SetTarget", Json::array({56, 0, 55}));
  Frames(1);
  const std::vector<Vec3>& route = navigator->route;
  ASSERT_GE(route.size(), 3u);  // the corner is a turn of its own
  EXPECT_LT(Distance(route.front(), {5, 0, 4}), 1.0f);
  EXPECT_LT(Distance(route.back(), {56, 0, 55}), 1.0f);
  for (size_t i = 1; i < route.size(); i++)
    for (float t = 0; t <= 1; t += 0.05f) {
      const Vec3 p = route[i - 1] + (route[i] - route[i - 1]) * t;
      ASSERT_TRUE(OnARoad(p)) << "leg " << i << " leaves the roads at " << p.x << ", " << p.z;
    }
  // Round the corner is about 51 + 51 m; straight across the park would be 72 m.
  EXPECT_GT(navigator->remainingDistance, 95);
  EXPECT_LT(navigator->remainingDistance, 105);

  Json services;
  RouteNavigator::Report(engine, services);
  EXPECT_EQ(services["navigator"]["target"], Json::array({56, 0, 55}));
  EXPECT_EQ(services["navigator"]["navigating"], true);
  EXPECT_EQ(services["navigator"]["route"].size(), route.size());
}

TEST_F(RouteNavigatorTest, TheRouteIsLookedUpAgainForANewTargetEverySecondAndWhenTheCarStrays) {
  navigator->SetTarget({56, 0, 55});
  Frames(1);
  navigator->SetTarget({40, 0, 4});
  Frames(1);
  EXPECT_LT(Distance(navigator->route.back(), {40, 0, 4}), 1.0f);

  // Driven 10 m along the route: the distance left follows at once, the route itself within a second.
  MoveCar({15, 0.5, 4});
  Frames(1);
  EXPECT_NEAR(navigator->remainingDistance, 25, 1);
  EXPECT_LT(Distance(navigator->route.front(), {5, 0, 4}), 1.0f);
  Run(1);
  EXPECT_LT(Distance(navigator->route.front(), {15, 0, 4}), 1.0f);

  // Taken up the other road, far off the route: a new route at once, round the corner back.
  MoveCar({56, 0.5, 40});
  Frames(1);
  EXPECT_LT(Distance(navigator->route.front(), {56, 0, 40}), 1.0f);
  EXPECT_GT(navigator->remainingDistance, 45);
}

// A car in the park, off the roads: the way starts at the car, reaches the nearest road and
// goes on along the roads, and the distance left counts the way to the road too.
TEST_F(RouteNavigatorTest, FromOffTheRoadsTheRouteLeadsToTheNearestRoadFirst) {
  MoveCar({20, 0.5, 30});
  navigator->SetTarget({56, 0, 55});
  Frames(1);
  const std::vector<Vec3>& route = navigator->route;
  ASSERT_GE(route.size(), 3u);
  EXPECT_LT(Distance({route[0].x, 0, route[0].z}, {20, 0, 30}), 0.01f);
  EXPECT_TRUE(OnARoad(route[1])) << route[1].x << ", " << route[1].z;
  EXPECT_LT(Distance(route[1], {20, 0, 8}), 3.0f);  // straight across to the road along x
  for (size_t i = 2; i < route.size(); i++) EXPECT_TRUE(OnARoad(route[i])) << "corner " << i;
  EXPECT_LT(Distance(route.back(), {56, 0, 55}), 1.0f);
  EXPECT_GT(navigator->remainingDistance, 22 + 36 + 47 - 5);
  // Back on the road, the route starts there again.
  MoveCar({20, 0.5, 4});
  Run(1.1);
  EXPECT_LT(Distance(navigator->route.front(), {20, 0, 4}), 1.0f);
  EXPECT_TRUE(OnARoad(navigator->route[1]));
}

// The arrow turns from the view's forward towards the route's first leg: positive to the right.
TEST(RouteArrow, TurnsTowardsTheWayFromTheView) {
  struct Case {
    Vec3 way, forward;
    float angle;
  };
  for (const Case& c : {Case{{10, 0, 0}, {0, 0, 1}, 90}, Case{{-10, 0, 0}, {0, 0, 1}, -90},
                        Case{{10, 0, 0}, {0, 0, -1}, -90}, Case{{0, 0, 10}, {0, 0, -1}, 180},
                        Case{{-1.5f, 0, 9.5f}, {0, 0, -1}, 171.03f}}) {
    SCOPED_TRACE(testing::Message() << c.way.x << ", " << c.way.z << " seen along " << c.forward.z);
    const float angle = RouteNavigatorOverlay::ArrowAngle({{0, 0, 0}, c.way}, {0, 0, 0}, c.forward);
    EXPECT_NEAR(std::remainder(angle - c.angle, 360.0f), 0, 0.05f);
  }
}

// On foot the route still starts at the car, but the arrow points the way from where the walker
// stands: a walker past the corner, looking north, has the way north on the left, as the route
// line on the road shows it (it pointed right, the car's way to the corner). GameScene's route
// from the taxi on the south road to the cross street.
TEST(RouteArrow, OnFootItPointsTheWayFromTheWalker) {
  const std::vector<Vec3> route = {{-20, 0, -56.9f}, {-4.5f, 0, -56}, {-3.5f, 0, -55}, {0, 0, -20}};
  struct Case {
    const char* who;
    Vec3 from;
    float angle;  // looking north
  };
  for (const Case& c : {Case{"the driver", route.front(), 86.7f}, Case{"the walker beside the car", {-20, 1.2f, -54.3f}, 96.3f},
                        Case{"the walker past the corner", {9.9f, 1.2f, -54.3f}, -93.0f}}) {
    SCOPED_TRACE(c.who);
    EXPECT_NEAR(RouteNavigatorOverlay::ArrowAngle(route, c.from, {0, 0, 1}), c.angle, 0.5f);
  }
}

TEST_F(RouteNavigatorTest, StoppingClearsTheRouteAndTheTarget) {
  navigator->SetTarget({56, 0, 55});
  Frames(1);
  Call("Navigator", "RouteNavigator.StopNavigation");
  Frames(70);
  EXPECT_FALSE(navigator->navigating);
  EXPECT_FALSE(navigator->target.has_value());
  EXPECT_TRUE(navigator->route.empty());
  Json services;
  RouteNavigator::Report(engine, services);
  EXPECT_TRUE(services["navigator"]["target"].is_null());
  EXPECT_EQ(services["navigator"]["navigating"], false);
}

}  // namespace
}  // namespace fc::gametest
