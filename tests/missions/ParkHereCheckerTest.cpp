// At most one pickup spot at a time: a second one removes itself while the first exists.
#include "game/missions/ParkHereChecker.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

class ParkHereCheckerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Load(R"({"name": "City", "objects": [], "templates": [{"name": "ParkHere", "components": {}}]})");
    Frames(1);
  }
  // A new pickup spot, as the taxi job makes one: the template copied, the checker added.
  GameObject* NewSpot() {
    GameObject* spot = engine.Instantiate(engine.FindTemplate("ParkHere"));
    spot->AddComponent<ParkHereChecker>();
    return spot;
  }
};

TEST_F(ParkHereCheckerTest, ASecondSpotGoesWhileTheFirstExistsAndTheNextOneAfterItRegisters) {
  Ref<GameObject> first = NewSpot();
  EXPECT_EQ(ParkHereChecker::instance.get(), first->GetComponent<ParkHereChecker>());
  Ref<GameObject> second = NewSpot();
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_TRUE(first);
  EXPECT_EQ(ParkHereChecker::instance.get(), first->GetComponent<ParkHereChecker>());

  engine.Destroy(first.get());
  Frames(1);
  Ref<GameObject> third = NewSpot();
  Frames(1);
  ASSERT_TRUE(third);
  EXPECT_EQ(ParkHereChecker::instance.get(), third->GetComponent<ParkHereChecker>());
}

TEST_F(ParkHereCheckerTest, AnEmptiedInstanceLetsTheNextSpotRegister) {
  Ref<GameObject> first = NewSpot();
  ParkHereChecker::instance.reset();  // the player left for home or the shop
  Ref<GameObject> second = NewSpot();
  Frames(1);
  EXPECT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(ParkHereChecker::instance.get(), second->GetComponent<ParkHereChecker>());
}

}  // namespace
}  // namespace fc::gametest
