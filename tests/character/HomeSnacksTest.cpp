/*
 * Drives a home scene through the save store, which holds a live count and a saved count per snack
 * type. A test writes the live count, runs a frame, then checks which shelf objects are active and
 * what reached the saved count. Loading the home again puts the saved count back over the live
 * one, so SetCount belongs after Enter and needs a frame before its effects can be checked.
 */
#include "game/character/EatableItems.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

// The order of the paths in a snack list decides which object shows: a count of 1 shows the first,
// a count of 2 both. Types 1 and 3 have two objects each; the other types have none.
constexpr const char* kHome = R"({"name": "HouseScene", "objects": [
  {"name": "Shelf", "children": [
    {"name": "Chips1", "tag": "EatableFood", "components": {"EatableItems": {"restoreAmount": 10, "itemType": 1}}},
    {"name": "Chips2", "tag": "EatableFood", "components": {"EatableItems": {"restoreAmount": 10, "itemType": 1}}},
    {"name": "Cola1", "tag": "EatableFood", "components": {"EatableItems": {"restoreAmount": 5, "restoreSanity": 8, "itemType": 3}}},
    {"name": "Cola2", "tag": "EatableFood", "components": {"EatableItems": {"restoreAmount": 5, "restoreSanity": 8, "itemType": 3}}}]},
  {"name": "Snacks", "components": {"HomeSnacksManager": {
    "snackType1": ["Shelf/Chips1", "Shelf/Chips2"], "snackType3": ["Shelf/Cola1", "Shelf/Cola2"]}}}]})";

class HomeSnacksTest : public GameTest {
 protected:
  // A second call in the same test acts as a return to the home, because the store outlives the
  // load.
  void Enter() {
    Load(kHome);
    Frames(1);
  }
  bool shown(const std::string& snack) { return Object("Shelf/" + snack)->activeSelf(); }
  int count(int type) { return Read(store(), SaveKeys::SnackCount(type)); }
  int saved(int type) { return Read(store(), SaveKeys::SnackSaved(type)); }
  void SetCount(int type, int n) { Write(store(), SaveKeys::SnackCount(type), n); }
};

TEST_F(HomeSnacksTest, FirstLaunchShowsNoSnackAndSavesZeros) {
  Enter();
  // Seven types get both keys, though this scene has snacks for just two of them.
  for (int type = 1; type <= 7; type++) {
    EXPECT_TRUE(store().HasKey(SaveKeys::SnackCount(type))) << type;
    EXPECT_EQ(count(type), 0);
    EXPECT_TRUE(store().HasKey(SaveKeys::SnackSaved(type))) << type;
    EXPECT_EQ(saved(type), 0);
  }
  for (const char* s : {"Chips1", "Chips2", "Cola1", "Cola2"}) EXPECT_FALSE(shown(s)) << s;
}

TEST_F(HomeSnacksTest, BoughtSnacksAppearAndTheirCountIsSaved) {
  Enter();
  SetCount(3, 2);  // two bought in the shop
  Frames(1);
  EXPECT_TRUE(shown("Cola1"));
  EXPECT_TRUE(shown("Cola2"));
  EXPECT_EQ(saved(3), 2);
  EXPECT_FALSE(shown("Chips1"));
}

TEST_F(HomeSnacksTest, EatingOneOfTwoHidesTheSecondObject) {
  Enter();
  SetCount(3, 2);
  Frames(1);
  // The count does not say which object was eaten, so 2 - 1 = 1 keeps the first in the list and
  // hides the second.
  SetCount(3, count(3) - 1);  // the first one eaten
  Frames(1);
  EXPECT_TRUE(shown("Cola1"));
  EXPECT_FALSE(shown("Cola2"));
  EXPECT_EQ(saved(3), 1);
}

TEST_F(HomeSnacksTest, SavedCountsComeBackAcrossAReload) {
  Enter();
  SetCount(1, 1);
  SetCount(3, 2);
  Frames(1);
  // No frame runs between this write and the reload, so 7 never reaches the saved count, which is
  // still 2.
  SetCount(3, 7);  // raised while the home does not show it
  Enter();         // the home is loaded again
  EXPECT_EQ(count(1), 1);
  EXPECT_EQ(count(3), 2);
  EXPECT_TRUE(shown("Chips1"));
  EXPECT_FALSE(shown("Chips2"));
  EXPECT_TRUE(shown("Cola1"));
  EXPECT_TRUE(shown("Cola2"));
}

TEST_F(HomeSnacksTest, CountOfThreeLeavesSnacksAndSavedCountAsTheyWere) {
  Enter();
  SetCount(3, 2);
  Frames(1);
  // One more than the two objects of this type: the frames neither lower the live count nor save
  // it, and the reload goes back to 2.
  SetCount(3, 3);
  Frames(3);
  EXPECT_EQ(count(3), 3);  // stays in the store
  EXPECT_TRUE(shown("Cola1"));
  EXPECT_TRUE(shown("Cola2"));
  EXPECT_EQ(saved(3), 2);
  Enter();
  EXPECT_EQ(count(3), 2);
}

TEST_F(HomeSnacksTest, CountOfMinusOneHidesNothingAndSavesNothing) {
  Enter();
  SetCount(3, 1);
  Frames(1);
  // Below zero the last good state stands: one cola shown and 1 saved, which the reload restores.
  SetCount(3, -1);
  Frames(2);
  EXPECT_TRUE(shown("Cola1"));
  EXPECT_EQ(saved(3), 1);
  Enter();
  EXPECT_EQ(count(3), 1);
}

TEST_F(HomeSnacksTest, TypeWithoutItsSnacksStillSavesItsCount) {
  Enter();
  SetCount(5, 2);  // no snack objects of type 5 in this home
  Frames(1);
  EXPECT_EQ(saved(5), 2);
}

TEST_F(HomeSnacksTest, SnackSaysWhatItRestores) {
  Enter();
  auto* cola = Get<EatableItems>("Shelf/Cola1");
  EXPECT_EQ(cola->restoreAmount, 5);
  EXPECT_EQ(cola->restoreSanity, 8);
  EXPECT_EQ(cola->itemType, 3);
}

}  // namespace
}  // namespace fc::gametest
