// The food shop: buying the food looked at, the bag and the delivery marker, and the bought
// food counted for the home (its live and saved snack counts), food left on the shelves not.
#include "engine/audio/AudioSource.h"
#include "engine/physics/Colliders.h"
#include "game/economy/BuyableItem.h"
#include "game/economy/ShopManager.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

// The eye (look-at detection) stands 1 unit before the shelf food "Food" (type 3) and looks at it.
constexpr const char* kShop = R"({"name": "ShopScene", "objects": [
  {"name": "Eye", "components": {"ItemInteractions": {}}},
  {"name": "Food", "tag": "ShopFood", "position": [0, 0, 1],
   "components": {"BoxCollider": {"size": [0.4, 0.4, 0.4]}, "BuyableItem": {"itemType": 3, "price": 12.5}}},
  {"name": "Other", "tag": "ShopFood", "position": [4, 0, 0],
   "components": {"BoxCollider": {"size": [0.4, 0.4, 0.4]}, "BuyableItem": {"itemType": 5, "price": 3}}},
  {"name": "Canvas", "children": [
    {"name": "BuyPanel", "tag": "BuyPanel"},
    {"name": "FoodPanel", "active": false}]},
  {"name": "Bag", "active": false},
  {"name": "Marker", "tag": "FoodObjective", "active": false,
   "components": {"ShoppingBagDisabler": {"shoppingBag": "Bag"}, "AudioSource": {"clip": "deliver"}}},
  {"name": "Sounds", "children": [
    {"name": "Click", "components": {"AudioSource": {"clip": "click"}}},
    {"name": "Error", "components": {"AudioSource": {"clip": "error"}}}]},
  {"name": "Shop", "components": {"ShopManager": {"shoppingBag": "Bag", "foodPanel": "Canvas/FoodPanel",
    "foodObjective": "Marker", "clickSound": "Sounds/Click", "errorSound": "Sounds/Error"}}}]})";

class ShopTest : public GameTest {
 protected:
  void Open() {
    Load(kShop);
    Frames(2);  // the first frame starts everything, the second looks at the food
  }
  void OpenBuyPanel() { Object("Canvas/BuyPanel")->SetActive(true); }  // as the interaction button does
};

TEST_F(ShopTest, BuyPanelIsHiddenBeforeTheFirstFrame) {
  Open();
  EXPECT_FALSE(Shown("Canvas/BuyPanel"));
}

struct BuyCase {
  const char* name;
  float balance;
  bool bought;
  float balanceAfter;
};

class ShopBuyTest : public ShopTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ShopBuyTest, BuysWithTheBalanceAtLeastThePrice) {
  const BuyCase& c = GetParam();
  Write(store(), SaveKeys::Money, c.balance);
  Open();
  OpenBuyPanel();
  Call("Shop", "ShopManager.BuyButtonAccept");
  Frames(1);
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Money), c.balanceAfter);
  EXPECT_EQ(Object("Food") == nullptr, c.bought);
  EXPECT_EQ(Read(store(), SaveKeys::SnackCount(3)), c.bought ? 1 : 0);
  EXPECT_EQ(Shown("Canvas/BuyPanel"), !c.bought);  // refused: the panel stays open
  EXPECT_EQ(Shown("Bag"), c.bought);
  EXPECT_EQ(Shown("Marker"), c.bought);
  EXPECT_EQ(Played("click"), c.bought ? 1 : 0);
  EXPECT_EQ(Played("error"), c.bought ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Balances, ShopBuyTest,
                         ::testing::Values(BuyCase{"ExactlyThePrice", 12.5f, true, 0},
                                           BuyCase{"MoreThanThePrice", 50, true, 37.5f},
                                           BuyCase{"JustBelowThePrice", 12.49f, false, 12.49f},
                                           BuyCase{"Nothing", 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, FoodPanelShowsOneSecondAfterBuyingAndItsButtonHidesIt) {
  Write(store(), SaveKeys::Money, 20.0f);
  Open();
  Call("Shop", "ShopManager.BuyButtonAccept");
  Run(0.9);
  EXPECT_FALSE(Shown("Canvas/FoodPanel"));
  Run(0.2);
  EXPECT_TRUE(Shown("Canvas/FoodPanel"));
  Call("Shop", "ShopManager.FoodButtonAccept");
  EXPECT_FALSE(Shown("Canvas/FoodPanel"));
}

TEST_F(ShopTest, DeclineHidesThePanelAndBuysNothing) {
  Write(store(), SaveKeys::Money, 20.0f);
  Open();
  OpenBuyPanel();
  Call("Shop", "ShopManager.BuyButtonDecline");
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/BuyPanel"));
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Money), 20.0f);
  EXPECT_NE(Object("Food"), nullptr);
  EXPECT_EQ(Played("click"), 1);
}

TEST_F(ShopTest, DeliveryPutsTheBagAwayAndHidesTheMarker) {
  Write(store(), SaveKeys::Money, 20.0f);
  Open();
  Call("Shop", "ShopManager.BuyButtonAccept");
  Frames(1);
  ASSERT_TRUE(Shown("Bag"));
  Call("Marker", "ShoppingBagDisabler.DisableShoppingBag");
  EXPECT_FALSE(Shown("Bag"));
  EXPECT_FALSE(Shown("Marker"));
  EXPECT_EQ(Played("deliver"), 1);
}

TEST_F(ShopTest, LookingAtNothingBuysNothing) {
  Write(store(), SaveKeys::Money, 20.0f);
  Open();
  Object("Eye")->transform().SetRotation(Quat::Euler(0, 180, 0));  // towards empty space
  Frames(1);
  Call("Shop", "ShopManager.BuyButtonAccept");
  Frames(1);
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Money), 20.0f);
  EXPECT_NE(Object("Food"), nullptr);
}

TEST_F(ShopTest, TwoItemsOfOneTypeInOneVisitBothSucceed) {
  Write(store(), SaveKeys::Money, 30.0f);
  Open();
  Call("Shop", "ShopManager.BuyButtonAccept");
  Frames(1);
  // A second food of type 3 in front of the eye.
  GameObject* second = engine.CreateObject("Food2");
  second->setTag("ShopFood");
  second->transform().SetPosition({0, 0, 1});
  second->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
  second->AddComponent<BuyableItem>()->itemType = 3;
  second->GetComponent<BuyableItem>()->price = 12.5f;
  Frames(2);
  Call("Shop", "ShopManager.BuyButtonAccept");
  Frames(1);
  EXPECT_EQ(Object("Food2"), nullptr);
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Money), 5.0f);
  EXPECT_EQ(Read(store(), SaveKeys::SnackCount(3)), 2);
  EXPECT_EQ(Read(store(), SaveKeys::SnackSaved(3)), 2);  // so the use button refuses a third
}

// ---- food that is not bought counts for nothing

constexpr const char* kShelf = R"({"name": "Shelf", "objects": [
  {"name": "A", "components": {"BuyableItem": {"itemType": 2, "price": 1}}},
  {"name": "C", "components": {"BuyableItem": {"itemType": 7, "price": 1}}}]})";

TEST_F(ShopTest, ShelfItemsDestroyedOrUnloadedLeaveTheCountsAlone) {
  Write(store(), SaveKeys::SnackCount(2), 1);
  Register("Elsewhere", R"({"name": "Elsewhere", "objects": [{"name": "Street"}]})");
  Load(kShelf);
  Frames(1);
  engine.Destroy(Object("A"));
  engine.LoadScene("Elsewhere");
  Frames(2);
  EXPECT_EQ(Read(store(), SaveKeys::SnackCount(2)), 1);
  EXPECT_FALSE(store().HasKey(SaveKeys::SnackCount(7).name));
  EXPECT_FALSE(store().HasKey(SaveKeys::SnackSaved(2).name));
}

// The home resets its live counts from the saved ones as it opens: the bought sandwich must
// still be there, and the food left on the shelf must not.
TEST_F(ShopTest, BoughtFoodIsAtHomeAfterLeavingTheShop) {
  Write(store(), SaveKeys::Money, 20.0f);
  Register("HouseScene", R"({"name": "HouseScene", "objects": [
    {"name": "Sandwich1"}, {"name": "Sandwich2"}, {"name": "Apple1"}, {"name": "Apple2"},
    {"name": "Snacks", "components": {"HomeSnacksManager": {
      "snackType3": ["Sandwich1", "Sandwich2"], "snackType5": ["Apple1", "Apple2"]}}}]})");
  Open();
  Call("Shop", "ShopManager.BuyButtonAccept");
  Frames(1);
  engine.LoadScene("HouseScene");
  Frames(2);
  EXPECT_TRUE(Shown("Sandwich1"));
  EXPECT_FALSE(Shown("Sandwich2"));
  EXPECT_FALSE(Shown("Apple1"));
  EXPECT_EQ(Read(store(), SaveKeys::SnackCount(3)), 1);
  EXPECT_EQ(Read(store(), SaveKeys::SnackCount(5)), 0);
}

}  // namespace
}  // namespace fc::gametest
