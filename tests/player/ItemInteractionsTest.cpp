#include "game/player/ItemInteractions.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

// The eye looks along +z from the origin; the door stands 2 units ahead, a plain wall 3 units to
// the right (+x), nothing behind.
constexpr const char* kRoom = R"({"name": "Room", "objects": [
  {"name": "Eye", "components": {"ItemInteractions": {"pickupMessage": "Prompt"}}},
  {"name": "Prompt"},
  {"name": "Door", "tag": "Door", "position": [0, 0, 2], "components": {"BoxCollider": {"size": [1, 2, 0.1]}}},
  {"name": "Wall", "position": [3, 0, 0], "components": {"BoxCollider": {"size": [0.1, 2, 4]}}}]})";

class ItemInteractionsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Load(kRoom);
    eye = Get<ItemInteractions>("Eye");
    Frames(1);
  }
  // Puts the eye `distance` units in front of the door (on the z axis) facing it, and looks once.
  void StandBeforeDoor(float distance) {
    eye->transform().SetPositionAndRotation({0, 0, 2 - distance}, Quat::identity());
    Frames(1);
  }
  void Turn(float yaw) {
    eye->transform().SetRotation(Quat::Euler(0, yaw, 0));
    Frames(1);
  }
  bool promptShown() { return Object("Prompt")->activeSelf(); }

  ItemInteractions* eye = nullptr;
};

TEST_F(ItemInteractionsTest, StartsNotSeeingWithTheShortReach) {
  EXPECT_FALSE(eye->canSeePickup);
  EXPECT_FALSE(promptShown());
  EXPECT_FLOAT_EQ(eye->rayDistance, 1.5f);
}

TEST_F(ItemInteractionsTest, DoorIsSeenWithinTheReachAndKeptFromAfar) {
  StandBeforeDoor(2);
  EXPECT_FALSE(eye->canSeePickup);
  EXPECT_FALSE(eye->hit);
  StandBeforeDoor(1.5f);
  EXPECT_TRUE(eye->canSeePickup);
  EXPECT_TRUE(promptShown());
  EXPECT_EQ(eye->hitObject(), Object("Door"));
  EXPECT_EQ(eye->hit.object, Object("Door"));
  EXPECT_FLOAT_EQ(eye->rayDistance, ItemInteractions::kSeeingReach);
  StandBeforeDoor(5);
  EXPECT_TRUE(eye->canSeePickup);
  EXPECT_EQ(eye->hitObject(), Object("Door"));
}

// The player hidden in a car or asleep: nothing looked at for the use button, no prompt; shown
// again, it looks afresh.
TEST_F(ItemInteractionsTest, HiddenItSeesNothingUntilShownAgain) {
  StandBeforeDoor(1.5f);
  ASSERT_TRUE(eye->canSeePickup);
  eye->gameObject().SetActive(false);
  EXPECT_FALSE(eye->canSeePickup);
  EXPECT_FALSE(eye->hit);
  EXPECT_EQ(eye->hitObject(), nullptr);
  EXPECT_FALSE(promptShown());
  eye->gameObject().SetActive(true);
  Frames(1);
  EXPECT_TRUE(eye->canSeePickup);
  EXPECT_EQ(eye->hitObject(), Object("Door"));
}

TEST_F(ItemInteractionsTest, PlainWallEndsSeeingAndRestoresTheReach) {
  StandBeforeDoor(1.5f);
  ASSERT_TRUE(eye->canSeePickup);
  eye->transform().SetPosition({0, 0, 0});
  Turn(90);  // the wall, 3 units to the right
  EXPECT_EQ(eye->hitObject(), Object("Wall"));
  EXPECT_FALSE(eye->canSeePickup);
  EXPECT_FALSE(promptShown());
  EXPECT_FLOAT_EQ(eye->rayDistance, 1.5f);
  Turn(0);  // the door, 2 units ahead: out of the short reach again
  EXPECT_FALSE(eye->canSeePickup);
}

TEST_F(ItemInteractionsTest, OpenSkyKeepsSeeingWithAnEmptyHit) {
  StandBeforeDoor(1.5f);
  ASSERT_TRUE(eye->canSeePickup);
  Turn(180);  // nothing behind
  EXPECT_FALSE(eye->hit);
  EXPECT_EQ(eye->hitObject(), nullptr);
  EXPECT_TRUE(eye->canSeePickup);
  EXPECT_TRUE(promptShown());
  EXPECT_FLOAT_EQ(eye->rayDistance, ItemInteractions::kSeeingReach);
}

TEST_F(ItemInteractionsTest, NearerOfTwoInteractableThingsIsHit) {
  Load(R"({"name": "Shop", "objects": [
    {"name": "Eye", "components": {"ItemInteractions": {}}},
    {"name": "Atm", "tag": "Atm", "position": [0, 0, 1.3], "components": {"BoxCollider": {"size": [1, 1, 0.1]}}},
    {"name": "Food", "tag": "ShopFood", "position": [0, 0, 1], "components": {"BoxCollider": {"size": [0.5, 0.5, 0.1]}}}]})");
  Frames(2);
  auto* look = Get<ItemInteractions>("Eye");
  EXPECT_TRUE(look->canSeePickup);
  EXPECT_EQ(look->hitObject(), Object("Food"));
}

TEST_F(ItemInteractionsTest, EveryInteractionTagCounts) {
  for (std::string_view tag : ItemInteractions::kInteractionTags)
    EXPECT_TRUE(ItemInteractions::IsInteractionTag(tag)) << tag;
  EXPECT_FALSE(ItemInteractions::IsInteractionTag("Player"));
  EXPECT_FALSE(ItemInteractions::IsInteractionTag("door"));
}

TEST_F(ItemInteractionsTest, HitReadsAsNoneOnceItsThingIsDestroyed) {
  StandBeforeDoor(1.5f);
  ASSERT_EQ(eye->hitObject(), Object("Door"));
  engine.Destroy(Object("Door"));
  Frames(1);  // removed at the end of the frame in which the ray still met it
  EXPECT_EQ(eye->hitObject(), nullptr);
}

}  // namespace
}  // namespace fc::gametest
