// Pedestrians walking between their places on a navigation mesh: two places in turn, one place
// kept, four places never the one just reached (the fourth only after the third), and round a
// wall that stands between two places.
#include "game/missions/PeopleMove.h"

#include "engine/nav/NavMeshAgent.h"
#include "tests/flow/GameTest.h"
#include "tests/player/PlayerTestSupport.h"

namespace fc::gametest {
namespace {

using playertest::Declared;

class PeopleMoveTest : public GameTest {
 protected:
  // A 40 x 40 m floor, a wall from x -6 to 6 at z 0, and one pedestrian at (0, 0, -8).
  void LoadWalker(const std::string& peopleMove) {
    Load(R"({"objects": [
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

}  // namespace
}  // namespace fc::gametest
