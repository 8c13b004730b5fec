// The car dealer played by the built farecity binary, headless, in the game's own "CarDealer"
// scene: a car refused, a car bought with the whole first balance and played, then (after a
// relaunch on the same store) a second car bought. Judged by the store in the report.
#include <gtest/gtest.h>

#include <string>

#include "tests/flow/FarecityRun.h"

namespace fc::gametest {
namespace {

using nlohmann::json;

class DealerHeadlessRun : public ::testing::Test {
 protected:
  // Plays the dealer with that input script on the test's store; the report.
  json Play(const std::string& script, int frames) {
    FarecityRun run = RunFarecity("--headless --scene CarDealer --input " + folder.Write("input.txt", script) +
                                  " --frames " + std::to_string(frames) + " --store " + folder.Path("store.db") +
                                  " --report -");
    EXPECT_EQ(run.status, 0) << run.error;
    return run.status == 0 ? run.report : json::object();
  }
  static const json* Find(const json& report, const std::string& path) {
    for (const json& o : report["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
  static int Sounds(const json& report, const std::string& clip) {
    int n = 0;
    for (const json& s : report["sounds"]) n += s["clip"] == clip;
    return n;
  }

  TempFolder folder{"dealer-run"};
};

// Car list of the scene: Taxi (index 0, borrowed: 0), Van (1, 8,000), Sedan (2, 15,000), Sports (3, 25,000).
TEST_F(DealerHeadlessRun, TakesTheBorrowedTaxiKeepsTheFirstBalanceAndDrivesIntoTheCity) {
  const json report = Play(R"(# the first balance is 50 (written by the set-up object)
0.3 call Dealer CarSelection.RightButton   # the van, 8,000
0.4 call Dealer CarSelection.BuyCar        # refused: not enough money
0.6 call Dealer CarSelection.PlayButton    # refused: buy it first
0.8 click Canvas/LeftButton                # back to the taxi, through the scene's button
0.9 call Dealer CarSelection.BuyCar        # the borrowed taxi costs nothing
1.2 call Dealer CarSelection.PlayButton    # owned: off to the city behind the loading screen
)",
                           240);
  ASSERT_TRUE(report.contains("store"));
  const json& store = report["store"];
  EXPECT_EQ(store["Car0"], json({{"type", "int"}, {"value", 1}}));
  EXPECT_FALSE(store.contains("Car1"));
  EXPECT_FALSE(store.contains("0"));  // ownership is not the snack count of a type
  EXPECT_EQ(store["Money"]["type"], "float");
  EXPECT_FLOAT_EQ(store["Money"]["value"].get<float>(), 50.0f);  // the fifty of the intro are still there
  EXPECT_EQ(store["ChosenCar"], json({{"type", "int"}, {"value", 0}}));
  EXPECT_EQ(store["GoalStep"], json({{"type", "int"}, {"value", 1}}));  // the first goal done: the taxi

  EXPECT_EQ(report["scene"], "GameScene");
  EXPECT_EQ(report["scenesLoaded"], json({"CarDealer", "GameScene"}));
  EXPECT_EQ(report["services"]["loading"]["loads"], json({"GameScene"}));
  EXPECT_EQ(Sounds(report, "error"), 2);
  EXPECT_EQ(Sounds(report, "buy"), 1);
  EXPECT_EQ(Sounds(report, "click"), 2);

  // In the city: the taxi ("CarToWork" never written: car 0) at the spawn point, and the
  // day-night cycle has destroyed the set-up object that came from the dealer.
  const json* taxi = Find(report, "Taxi");
  ASSERT_NE(taxi, nullptr);
  EXPECT_EQ(taxi->at("tag"), "Player");
  const json* spawn = Find(report, "CarSpawnPoint");
  ASSERT_NE(spawn, nullptr);
  // It came down on its wheels where it was placed.
  EXPECT_NEAR(taxi->at("position")[0].get<float>(), spawn->at("position")[0].get<float>(), 0.05f);
  EXPECT_NEAR(taxi->at("position")[2].get<float>(), spawn->at("position")[2].get<float>(), 0.05f);
  EXPECT_LT(taxi->at("position")[1].get<float>(), spawn->at("position")[1].get<float>());
  EXPECT_EQ(Find(report, "GameSetup"), nullptr);
  const json* cycle = Find(report, "DayNight");
  ASSERT_NE(cycle, nullptr);
  EXPECT_EQ(cycle->at("components")["DayNightCycle"]["isNightTime"], false);
}

TEST_F(DealerHeadlessRun, OwnedCarsStayOwnedAcrossLaunches) {
  Play("0.5 call Dealer CarSelection.BuyCar\n", 60);  // the taxi, for the whole first balance
  FarecityRun set = RunFarecity("store set Money float 30000 --store " + folder.Path("store.db"));
  ASSERT_EQ(set.status, 0) << set.error;

  const json report = Play(R"(0.3 call Dealer CarSelection.BuyCar        # the taxi again: owned, refused
0.5 call Dealer CarSelection.RightButton
0.6 call Dealer CarSelection.BuyCar        # the van, 8,000
)",
                           90);
  ASSERT_TRUE(report.contains("store"));
  const json& store = report["store"];
  EXPECT_EQ(store["Car0"]["value"], 1);
  EXPECT_EQ(store["Car1"], json({{"type", "int"}, {"value", 1}}));
  EXPECT_FLOAT_EQ(store["Money"]["value"].get<float>(), 22000.0f);
  EXPECT_EQ(Sounds(report, "error"), 1);
  EXPECT_EQ(report["scene"], "CarDealer");

  const json* price = Find(report, "Canvas/PricePanel/PriceText");
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->at("components")["Text"]["text"], "Purchased");
  const json* money = Find(report, "Canvas/MoneyPanel/MoneyText");
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->at("components")["Text"]["text"], "22,000");
  const json* icon = Find(report, "Canvas/PricePanel/PriceIcon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->at("active"), false);  // "Purchased" alone, no "$" before it
  const json* buy = Find(report, "Canvas/ButtonRow/BuyButton");
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->at("active"), false);
  // With the buy button gone the play button stands alone in the middle, under the price.
  const json* play = Find(report, "Canvas/ButtonRow/PlayButton");
  const json* panel = Find(report, "Canvas/PricePanel");
  ASSERT_TRUE(play && panel);
  auto centreX = [](const json& o) {
    const json& r = o.at("components")["RectTransform"]["screenRect"];
    return r[0].get<float>() + r[2].get<float>() / 2;
  };
  EXPECT_NEAR(centreX(*play), centreX(*panel), 0.5f);
}

}  // namespace
}  // namespace fc::gametest
