// Moving platforms: the waypoint loop, landing exactly on each waypoint, an empty list, and the
// survival character carried by exactly the platform's step of each frame.
#include "game/player/MovingPlatform.h"
#include "tests/character/SurvivalTestSupport.h"
#include "tests/player/PlayerTestSupport.h"

namespace fc::gametest {
namespace {

Json Platform(const Json& positions) {
  // The deck carries; the platform's own trigger volume reaches above it to sense who stands there.
  return {{"name", "Platform"}, {"position", {0, 3, 8}}, {"scale", {3, 0.5, 3}},
          {"components",
           {{"MeshRenderer", {{"mesh", "cube"}}},
            {"BoxCollider", {{"isTrigger", true}, {"size", {1, 3, 1}}, {"center", {0, 1, 0}}}},
            {"MovingPlatform", {{"Speed", 2}, {"Positions", positions}}}}},
          {"children", {{{"name", "Deck"}, {"components", {{"BoxCollider", Json::object()}}}}}}};
}
Json Waypoint(const std::string& name, Vec3 at) { return {{"name", name}, {"position", {at.x, at.y, at.z}}}; }

class MovingPlatformTest : public SurvivalTest {
 protected:
  Vec3 platformAt() { return Object("Platform")->transform().position(); }
};

TEST_F(MovingPlatformTest, ItLoopsThroughItsWaypointsLandingOnEachWithoutOvershoot) {
  const Vec3 points[] = {{0, 3, 8}, {3, 3, 8}, {3, 3, 11}};
  Enter(Camp(Json::array({Waypoint("P0", points[0]), Waypoint("P1", points[1]), Waypoint("P2", points[2]),
                          Platform({"P0", "P1", "P2"})})));
  std::vector<int> visited;
  Vec3 last = platformAt();
  for (int frame = 0; frame < 60 * 12; frame++) {
    const int index = Get<MovingPlatform>("Platform")->currentIndex();
    Frames(1);
    const Vec3 at = platformAt();
    // Always within the box of the three waypoints, never past one.
    EXPECT_TRUE(at.x >= -1e-4f && at.x <= 3 + 1e-4f && at.z >= 8 - 1e-4f && at.z <= 11 + 1e-4f) << frame;
    // A step of the speed, or the last bit (under 0.05) that lands on a waypoint.
    EXPECT_LE(Distance(at, last), MovingPlatform::kArrived + 1e-4f);
    last = at;
    const int now = Get<MovingPlatform>("Platform")->currentIndex();
    if (now != index) {
      visited.push_back(index);
      EXPECT_NEAR(Distance(at, points[index]), 0, 1e-4f) << "lands on waypoint " << index;
    }
  }
  ASSERT_GE(visited.size(), 6u);
  for (size_t i = 0; i < 6; i++) EXPECT_EQ(visited[i], static_cast<int>((visited[0] + i) % 3));
}

TEST_F(MovingPlatformTest, WithNoWaypointsItStaysPut) {
  Enter(Camp(Json::array({Platform(Json::array())})));
  Run(1);
  EXPECT_EQ(platformAt(), (Vec3{0, 3, 8}));
}

TEST_F(MovingPlatformTest, ACharacterOnTopMovesByExactlyTheStepAndSteppingOffEndsIt) {
  Enter(Camp(Json::array({Waypoint("P0", {0, 0.25f, 0}), Waypoint("P1", {6, 0.25f, 0}), Platform({"P0", "P1"})})));
  Object("Character")->transform().SetPosition({0, 0.5f + 1.08f, 0});
  Frames(3);
  auto* platform = Get<MovingPlatform>("Platform");
  ASSERT_EQ(playertest::Declared(*platform, "mPlayer"), "Character");
  for (int i = 0; i < 30; i++) {
    const Vec3 p0 = platformAt(), c0 = Object("Character")->transform().position();
    Frames(1);
    const Vec3 step = platformAt() - p0, moved = Object("Character")->transform().position() - c0;
    EXPECT_NEAR(moved.x, step.x, 1e-4f);
    EXPECT_NEAR(moved.z, step.z, 1e-4f);
  }
  platform->OnTriggerExit(*Object("Character")->GetComponent<Collider>());
  EXPECT_EQ(playertest::Declared(*platform, "mPlayer"), nullptr);
  EXPECT_EQ(playertest::Declared(*character, "mExternalMovement"), Json::array({0, 0, 0}));
}

TEST_F(MovingPlatformTest, ACharacterComingFromTheSideIsNotCarried) {
  Enter(Camp(Json::array({Platform(Json::array())})));
  auto* platform = Get<MovingPlatform>("Platform");
  Object("Character")->transform().SetPosition({0, 3, 6});  // level with the platform, beside it
  platform->OnTriggerEnter(*Object("Character")->GetComponent<Collider>());
  EXPECT_EQ(playertest::Declared(*platform, "mPlayer"), nullptr);
}

}  // namespace
}  // namespace fc::gametest
