// The car dealer: browsing with wrap-around, buying, "Purchased", the notices and
// playing an owned car. Ownership is kept under its own key family "Car" + index.
#include "engine/audio/AudioSource.h"
#include "engine/ui/Widgets.h"
#include "game/economy/CarData.h"
#include "game/economy/CarSelection.h"
#include "game/services/LoadingScreen.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

// Three display cars (indices 0, 2 and 5); only the first is shown at the start.
constexpr const char* kDealer = R"({"name": "CarDealer", "objects": [
  {"name": "Cars", "children": [
    {"name": "Red", "components": {"CarData": {"carIndex": 0, "carPrice": 0}}},
    {"name": "Blue", "active": false, "components": {"CarData": {"carIndex": 2, "carPrice": 25000}}},
    {"name": "Green", "active": false, "components": {"CarData": {"carIndex": 5, "carPrice": 120}}}]},
  {"name": "Canvas", "children": [
    {"name": "Price", "components": {"Text": {}}},
    {"name": "PriceIcon"},
    {"name": "Money", "components": {"Text": {}}},
    {"name": "BuyButton"},
    {"name": "BuyFirst", "active": false},
    {"name": "NotEnough", "active": false}]},
  {"name": "ClickSound", "tag": "ClickSound", "components": {"AudioSource": {"clip": "click"}}},
  {"name": "Sounds", "children": [
    {"name": "Buy", "components": {"AudioSource": {"clip": "buy"}}},
    {"name": "Error", "components": {"AudioSource": {"clip": "error"}}}]},
  {"name": "Dealer", "components": {"CarSelection": {
    "Cars": ["Cars/Red", "Cars/Blue", "Cars/Green"],
    "carPrice": "Canvas/Price", "moneyText": "Canvas/Money", "buyButton": "Canvas/BuyButton",
    "priceIcon": "Canvas/PriceIcon", "buyFirstText": "Canvas/BuyFirst", "notEnoughtMoneyText": "Canvas/NotEnough",
    "buySound": "Sounds/Buy", "errorSound": "Sounds/Error"}}}]})";

// Shared by the plain tests and the two parameterized suites. Open seeds the balance and loads the
// scene, Press drives the dealer by operation name, and Label and ShownIndex read the outcome back
// from the scene. A test that needs a car already owned writes that key before Open, so it is in
// the store when the dealer loads.
class CarDealerTest : public GameTest {
 protected:
  void Open(float money) {
    // Written before the load, so the dealer's first frame already finds the balance: Open(12345)
    // shows "12,345" with no further step.
    Write(store(), SaveKeys::Money, money);
    // Gives the play button an empty scene to load under this name; the test of an owned car ends
    // with it as the current scene.
    Register("GameScene", R"({"name": "GameScene", "objects": []})");
    Load(kDealer);
    Frames(1);
    dealer = Get<CarSelection>("Dealer");
  }
  std::string Label(const std::string& path) { return Get<Text>(path)->text; }
  // Gives the position in the list, not the carIndex: the green car yields 2 although its carIndex
  // is 5. With no car active the result is -1. The scan does not stop at the first hit, so a
  // second active car fails the expectation.
  int ShownIndex() {
    int found = -1, n = 0;
    for (const char* car : {"Cars/Red", "Cars/Blue", "Cars/Green"}) {
      if (Shown(car)) {
        EXPECT_EQ(found, -1) << "two cars shown";
        found = n;
      }
      n++;
    }
    return found;
  }
  // The frame after the call lets the labels and buttons catch up. Tests about what holds within
  // the same frame use Call directly instead.
  void Press(const std::string& op) {
    Call("Dealer", "CarSelection." + op);
    Frames(1);
  }

  CarSelection* dealer = nullptr;
};

TEST_F(CarDealerTest, StartsAtTheFirstCarWithItsPriceAndTheBalance) {
  Open(12345);
  EXPECT_EQ(ShownIndex(), 0);
  EXPECT_EQ(Label("Canvas/Price"), "0");
  EXPECT_EQ(Label("Canvas/Money"), "12,345");
  // A price of 0 does not make the car owned: it is still offered until it is bought.
  EXPECT_TRUE(Shown("Canvas/BuyButton"));
}

// The presses are operation names run in order from the first car; shown is a list position and
// price the formatted label text.
struct BrowseCase {
  const char* name;
  std::vector<const char*> presses;
  int shown;
  const char* price;
};

class CarDealerBrowseTest : public CarDealerTest, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(CarDealerBrowseTest, ButtonsWrapAroundTheList) {
  const BrowseCase& c = GetParam();
  Open(0);
  for (const char* p : c.presses) Press(p);
  EXPECT_EQ(ShownIndex(), c.shown);
  EXPECT_EQ(Label("Canvas/Price"), c.price);
  // One click per press, including those that wrap past an end of the list.
  EXPECT_EQ(Played("click"), static_cast<int>(c.presses.size()));
}

// With three cars, three steps right return to position 0 and one step left from 0 gives 2.
// LeftTwice goes 0, 2, 1 and so ends on the same car as RightOnce.
INSTANTIATE_TEST_SUITE_P(
    Presses, CarDealerBrowseTest,
    ::testing::Values(BrowseCase{"RightOnce", {"RightButton"}, 1, "25,000"},
                      BrowseCase{"RightFromTheLastShowsTheFirst", {"RightButton", "RightButton", "RightButton"}, 0, "0"},
                      BrowseCase{"LeftFromTheFirstShowsTheLast", {"LeftButton"}, 2, "120"},
                      BrowseCase{"LeftTwice", {"LeftButton", "LeftButton"}, 1, "25,000"},
                      BrowseCase{"RightThenLeft", {"RightButton", "LeftButton"}, 0, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The flag alreadyOwned is put in the store before the scene loads, while bought tells whether the
// press itself takes the money. An owned car therefore has bought false and an unchanged balance.
struct BuyCase {
  const char* name;
  float money;
  bool alreadyOwned;
  bool bought;
  float moneyAfter;
};

class CarDealerBuyTest : public CarDealerTest, public ::testing::WithParamInterface<BuyCase> {};

// The green car (index 5) costs 120.
TEST_P(CarDealerBuyTest, BuysWhenTheBalanceCoversThePriceOfACarNotOwned) {
  const BuyCase& c = GetParam();
  // The ownership key takes the carIndex, 5, and not the list position, which is 2 for the same
  // car.
  if (c.alreadyOwned) Write(store(), SaveKeys::CarOwned(5), 1);
  Open(c.money);
  // One step left from the first car wraps to the green one.
  Press("LeftButton");
  Press("BuyCar");
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Money), c.moneyAfter);
  EXPECT_EQ(Read(store(), SaveKeys::CarOwned(5)), c.bought || c.alreadyOwned ? 1 : 0);
  EXPECT_EQ(Played("buy"), c.bought ? 1 : 0);
  // Buying an owned car counts as a refusal like any other: 500 would cover the price of 120, yet
  // the error sound plays and the notice shows.
  EXPECT_EQ(Played("error"), c.bought ? 0 : 1);
  EXPECT_EQ(Shown("Canvas/NotEnough"), !c.bought);
  EXPECT_EQ(Label("Canvas/Price"), c.bought || c.alreadyOwned ? "Purchased" : "120");
  EXPECT_EQ(Shown("Canvas/BuyButton"), !(c.bought || c.alreadyOwned));
  EXPECT_EQ(Shown("Canvas/PriceIcon"), !(c.bought || c.alreadyOwned));  // no "$ Purchased"
  // Nothing else is owned: the car family does not touch the snack count "5".
  EXPECT_FALSE(store().HasKey(SaveKeys::SnackCount(5).name));
}

// The exact price is enough and leaves 0. The 119.5 case pins the comparison to the stored
// balance: rounded as on the label it would read 120 and seem to cover the price.
INSTANTIATE_TEST_SUITE_P(Balances, CarDealerBuyTest,
                         ::testing::Values(BuyCase{"ExactlyThePrice", 120, false, true, 0},
                                           BuyCase{"MoreThanThePrice", 500, false, true, 380},
                                           BuyCase{"BelowThePrice", 119.5f, false, false, 119.5f},
                                           BuyCase{"AlreadyOwned", 500, true, false, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarDealerTest, PurchasedShowsFromTheNextFrameOn) {
  Open(30000);
  Press("RightButton");
  // Call rather than Press, because the stored key and isPurchased must be set when the operation
  // returns, before a frame has run.
  Call("Dealer", "CarSelection.BuyCar");
  EXPECT_EQ(Read(store(), SaveKeys::CarOwned(2)), 1);
  EXPECT_TRUE(Get<CarData>("Cars/Blue")->isPurchased);
  Frames(1);
  EXPECT_EQ(Label("Canvas/Price"), "Purchased");
  EXPECT_FALSE(Shown("Canvas/BuyButton"));
  EXPECT_EQ(Label("Canvas/Money"), "5,000");
  // Away and back: still owned.
  Press("RightButton");
  // The green car is not owned, so the price and the button have to come back instead of staying
  // as the blue car left them.
  EXPECT_EQ(Label("Canvas/Price"), "120");
  EXPECT_TRUE(Shown("Canvas/BuyButton"));
  Press("LeftButton");
  EXPECT_EQ(Label("Canvas/Price"), "Purchased");
}

// No frame runs between the two operations, so ownership must be known as soon as the button
// changes the car. If it were only picked up by the next frame, 25,000 would be taken and 5,000
// left.
TEST_F(CarDealerTest, OwnedCarShownByAButtonIsNeverOfferedAgain) {
  Write(store(), SaveKeys::CarOwned(2), 1);
  Open(30000);
  Call("Dealer", "CarSelection.RightButton");
  Call("Dealer", "CarSelection.BuyCar");  // in the same frame as the button
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Money), 30000.0f);
}

TEST_F(CarDealerTest, NoticesShowForOnePointOneSecondsAndHideEachOther) {
  Open(0);
  // The first car costs 0 and would be bought even with an empty balance; the blue one at 25,000
  // forces the refusal.
  Press("RightButton");
  Press("BuyCar");
  EXPECT_TRUE(Shown("Canvas/NotEnough"));
  Press("PlayButton");
  EXPECT_TRUE(Shown("Canvas/BuyFirst"));
  EXPECT_FALSE(Shown("Canvas/NotEnough"));
  // The press has already run one frame, so this checks slightly after 1.0 seconds, still inside
  // the 1.1.
  Run(1.0);
  EXPECT_TRUE(Shown("Canvas/BuyFirst"));
  Run(0.15);
  EXPECT_FALSE(Shown("Canvas/BuyFirst"));
}

TEST_F(CarDealerTest, PlayingACarNotOwnedLoadsNothing) {
  Open(1000);
  Press("RightButton");
  Press("PlayButton");
  EXPECT_TRUE(Shown("Canvas/BuyFirst"));
  EXPECT_EQ(Played("error"), 1);
  EXPECT_TRUE(LoadingScreen::Of(engine).loads().empty());
  EXPECT_FALSE(store().HasKey(SaveKeys::ChosenCar.name));
  // A second of frames would also expose a scene change that was only delayed.
  Run(1);
  EXPECT_EQ(engine.sceneName(), "CarDealer");
}

// Two numberings meet here: ownership is stored under carIndex 5, the choice as list position 2.
TEST_F(CarDealerTest, AnOwnedCarIsPlayedWithoutAnyMoney) {
  Write(store(), SaveKeys::CarOwned(5), 1);
  Open(0);
  Press("LeftButton");
  Press("PlayButton");
  EXPECT_EQ(Read(store(), SaveKeys::ChosenCar), 2);  // its position in the list
  LoadingScreen& loading = LoadingScreen::Of(engine);
  EXPECT_EQ(loading.styleName, "Basic");
  ASSERT_EQ(loading.loads().size(), 1u);
  EXPECT_EQ(loading.loads()[0], "GameScene");
  Run(1);
  EXPECT_EQ(engine.sceneName(), "GameScene");
}

// A balance of 0 covers a price of 0, but the purchase still has to happen before the car counts
// as owned and can be played.
TEST_F(CarDealerTest, CarZeroBoughtForNothingIsPlayed) {
  Open(0);
  Press("BuyCar");
  EXPECT_EQ(Read(store(), SaveKeys::CarOwned(0)), 1);
  Press("PlayButton");
  EXPECT_EQ(Read(store(), SaveKeys::ChosenCar), 0);
  EXPECT_EQ(LoadingScreen::Of(engine).loads().size(), 1u);
}

}  // namespace
}  // namespace fc::gametest
