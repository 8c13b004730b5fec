// Pedestrians walking between their places on a navigation mesh: two places in turn, one place
// kept, four places never the one just reached (the fourth only after the third), and round a
// wall that stands between two places.
#include "game/missions/PeopleMove.h"

#include <algorithm>

#include "engine/nav/NavMeshAgent.h"
#include "tests/flow/GameTest.h"
#include "tests/player/PlayerTestSupport.h"

namespace fc::gametest {
namespace {

using playertest::Declared;

class PeopleMoveTest : public GameTest {
 protected:
  // A 40 x 40 m floor, a wall from x -6 to 6 at z 0, and one pedestrian at (0, 0, -8).
  void LoadWalker(const std::string& peopleMove, const std::string& more = "") {
    Load(R"({"objects": [)" + more + R"(
      {"name": "Floor", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [40, 1, 40]}}},
      {"name": "Wall", "position": [0, 1.5, 0], "components": {"BoxCollider": {"size": [12, 3, 1]}}},
      {"name": "Sidewalks", "components": {"NavMeshSurface": {"agentRadius": 0.3, "agentHeight": 1.8}}},
      {"name": "Walker", "position": [0, 0, -8], "components": {
        "NavMeshAgent": {"speed": 3, "acceleration": 20, "radius": 0.3},
        "PeopleMove": )" + peopleMove + "}}]}");
    Frames(1);
    walker = Get<PeopleMove>("Walker");
  }
  // The numbers of the places walked to, in order, over that many seconds: the first one, then
  // one more at every arrival.
  std::vector<int> PlacesOver(double seconds) {
    std::vector<int> places{Declared<int>(*walker, "targetNumber")};
    for (int i = 0; i < static_cast<int>(seconds * 60); i++) {
      Frames(1);
      const int now = Declared<int>(*walker, "targetNumber");
      if (now != places.back()) places.push_back(now);
      const Vec3 p = walker->transform().position();
      if (std::fabs(p.x) < 6 && std::fabs(p.z) < 0.5f) ADD_FAILURE() << "inside the wall at " << i;
    }
    return places;
  }
  PeopleMove* walker = nullptr;
};

TEST_F(PeopleMoveTest, TwoPlacesAreWalkedInTurnRoundTheWallBetweenThem) {
  LoadWalker(R"({"totalTarget": 2, "target1": [0, 0, 8], "target2": [0, 0, -8]})");
  const std::vector<int> places = PlacesOver(40);
  ASSERT_GE(places.size(), 5u);  // each leg goes round the wall's end: about 20 m
  for (size_t i = 0; i < places.size(); i++) EXPECT_EQ(places[i], i % 2 == 0 ? 1 : 2) << "at " << i;
}

TEST_F(PeopleMoveTest, OnePlaceIsKept) {
  LoadWalker(R"({"totalTarget": 1, "target1": [5, 0, -10]})");
  EXPECT_EQ(PlacesOver(10), std::vector<int>{1});
  EXPECT_LT(Distance(walker->transform().position(), {5, 0, -10}), 0.8f);
  EXPECT_EQ(Declared<Vec3>(*walker, "theTarget"), Vec3(5, 0, -10));
}

TEST_F(PeopleMoveTest, FourPlacesNeverRepeatTheOneReachedAndTheFourthComesOnlyAfterTheThird) {
  LoadWalker(R"({"totalTarget": 4, "target1": [-8, 0, -8], "target2": [8, 0, -8], "target3": [8, 0, -14],
                 "target4": [-8, 0, -14]})");
  const std::vector<int> places = PlacesOver(90);
  ASSERT_GE(places.size(), 10u);
  for (size_t i = 1; i < places.size(); i++) {
    EXPECT_NE(places[i], places[i - 1]) << "at " << i;
    if (places[i] == 4) EXPECT_EQ(places[i - 1], 3) << "at " << i;
  }
}

// The player standing in the way: the pedestrian waits short of them and walks on once they
// step aside; the player (or the car) coming at it pushes it aside, never through it.
TEST_F(PeopleMoveTest, ThePlayerAndTheCarAreNeverWalkedThrough) {
  LoadWalker(R"({"totalTarget": 1, "target1": [10, 0, -8]})",
             R"({"name": "Me", "tag": "FpsPlayer", "position": [5, 1, -8]},
                {"name": "Taxi", "tag": "Player", "position": [-15, 0.5, 15],
                 "components": {"Rigidbody": {"isKinematic": true}, "CarController": {}}},)");
  auto flatDistance = [&](const char* other) {
    const Vec3 a = walker->transform().position(), b = Object(other)->transform().position();
    return Distance(Vec3{a.x, 0, a.z}, Vec3{b.x, 0, b.z});
  };
  float closest = 100;
  for (int i = 0; i < 8 * 60; i++) {
    Frames(1);
    closest = std::min(closest, flatDistance("Me"));
  }
  EXPECT_GE(closest, PeopleMove::kWalkerSpace - 0.01f);
  EXPECT_TRUE(Declared<bool>(*walker, "waiting"));
  EXPECT_LT(walker->transform().position().x, 5);
  Object("Me")->transform().SetPosition({5, 1, -14});
  Run(6);
  EXPECT_LT(Distance(walker->transform().position(), {10, 0, -8}), 0.8f);
  // Run into where it stands: it is pushed out to the space kept, walker or car.
  for (const auto& [other, space] : {std::pair{"Me", PeopleMove::kWalkerSpace}, std::pair{"Taxi", PeopleMove::kCarSpace}}) {
    SCOPED_TRACE(other);
    const Vec3 at = walker->transform().position();
    Object(other)->transform().SetPosition(at + Vec3{0.3f, 0.5f, 0.2f});
    Frames(2);
    EXPECT_GE(flatDistance(other), space - 0.05f);
    Object(other)->transform().SetPosition({-15, 0.5f, 15});
    Run(3);
  }
}

}  // namespace
}  // namespace fc::gametest
