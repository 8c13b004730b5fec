// The pedestrians of the game's city scenes: each walks, keeps to its walkway (GameScene's
// pavements stand a kerb above the roads), never walks into a building or through another.
#include "engine/core/Paths.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/Physics.h"
#include "game/missions/PeopleMove.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

struct SceneCase {
  const char* scene;
  float lowest, highest;  // the walkway's height on the mesh
};

class PedestriansInScenesTest : public GameTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(PedestriansInScenesTest, WalkTheirWalkwaysClearOfBuildingsAndOfEachOther) {
  const SceneCase& c = GetParam();
  engine.LoadSceneNow(SceneLoader::ReadFile(DataPath(std::string("scenes/") + c.scene + ".json")), c.scene);
  Frames(1);
  std::vector<Transform*> people;
  for (PeopleMove* p : engine.FindObjectsOfType<PeopleMove>()) people.push_back(&p->transform());
  ASSERT_GE(people.size(), 20u);
  std::vector<Vec3> start;
  for (Transform* t : people) start.push_back(t->position());

  const PhysicsWorld& physics = engine.module<PhysicsWorld>();
  float closest = 1e9f;
  for (int frame = 0; frame < 60 * 20; frame++) {
    Frames(1);
    for (size_t i = 0; i < people.size(); i++) {
      const Vec3 p = people[i]->position();
      ASSERT_TRUE(p.y > c.lowest && p.y < c.highest) << people[i]->gameObject().name() << " at height " << p.y;
      ASSERT_FALSE(physics.CheckCapsule(p + Vec3{0, 0.6f, 0}, p + Vec3{0, 1.6f, 0}, 0.1f))
          << people[i]->gameObject().name() << " inside something at " << p.x << ", " << p.z;
      for (size_t j = i + 1; j < people.size(); j++) closest = std::min(closest, Distance(p, people[j]->position()));
    }
  }
  EXPECT_GT(closest, 0.3f);  // two radii of 0.3, give or take the crowd's push apart
  for (size_t i = 0; i < people.size(); i++)
    EXPECT_GT(Distance(people[i]->position(), start[i]), 3) << people[i]->gameObject().name() << " stood still";
}

INSTANTIATE_TEST_SUITE_P(Scenes, PedestriansInScenesTest,
                         ::testing::Values(SceneCase{"GameScene", 0.1f, 0.3f}, SceneCase{"WorkScene", -0.1f, 0.25f}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace fc::gametest
