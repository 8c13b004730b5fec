// A pedestrian's figure: its legs and arms swing, each arm against its leg, while its agent walks,
// and hang straight while it stands.
#include "game/missions/PedestrianFigure.h"

#include "engine/nav/NavMeshAgent.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

class PedestrianFigureTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Load(R"({"objects": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [30, 1, 30]}}},
      {"name": "Sidewalks", "components": {"NavMeshSurface": {"agentRadius": 0.3}}},
      {"name": "Walker", "position": [0, 0, -10], "components": {
        "NavMeshAgent": {"speed": 1.4, "radius": 0.3}, "PedestrianFigure": {"swingAngle": 35}}}]})");
    Frames(1);
  }
  // The pitch of a limb, -180..180 degrees.
  float Pitch(const std::string& limb) {
    return std::remainder(Object("Walker/" + limb)->transform().localEulerAngles().x, 360.0f);
  }
  // The widest swing of the left leg over that many seconds, checking that the right leg and the
  // left arm swing against it.
  float WidestSwing(double seconds) {
    float widest = 0;
    for (int i = 0; i < static_cast<int>(seconds * 60); i++) {
      Frames(1);
      const float leg = Pitch("LeftLeg");
      EXPECT_NEAR(Pitch("RightLeg"), -leg, 0.5f);
      EXPECT_NEAR(Pitch("LeftArm"), -leg, 0.5f);
      widest = std::max(widest, std::fabs(leg));
    }
    return widest;
  }
};

TEST_F(PedestrianFigureTest, LimbsSwingWhileWalkingAndHangWhileStanding) {
  EXPECT_EQ(WidestSwing(1), 0);
  Get<NavMeshAgent>("Walker")->SetDestination({0, 0, 10});
  EXPECT_GT(WidestSwing(2), 25);
  Run(16);  // arrived
  EXPECT_LT(WidestSwing(1), 3);
}

}  // namespace
}  // namespace fc::gametest
