// The scenes played with the use button as a person would, from the input scripts kept in
// tests/fixtures/play: buying food in the shop, carrying it out and eating it at home, sleeping
// at night, getting into the taxi and out again, the city's and the work yard's cash machine,
// goods and their buyer, the club at work, the camp's survival character, and a first run that
// follows the goals from the intro to a fare paid at work.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/flow/FarecityRun.h"

namespace fc::gametest {
namespace {

std::string Script(const std::string& name) { return std::string(FARECITY_SOURCE_DIR) + "/tests/fixtures/play/" + name; }

const nlohmann::json* Find(const nlohmann::json& report, const std::string& path) {
  for (const auto& o : report["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

class ScriptedPlayTest : public ::testing::Test {
 protected:
  FarecityRun Play(const std::string& scene, const std::string& script, double seconds) {
    return RunFarecity("--headless --scene " + scene + " --input " + Script(script) + " --seconds " +
                       std::to_string(seconds) + " --store " + folder.Path("store.db") + " --report -");
  }
  TempFolder folder{"scripted-play"};
};

// One store throughout: the sandwich bought in the shop is the one eaten at home.
TEST_F(ScriptedPlayTest, FoodBoughtInTheShopIsEatenAtHomeAndTheNightIsSlept) {
  FarecityRun shop = Play("ShopScene", "shop.txt", 5);
  ASSERT_EQ(shop.status, 0) << shop.error;
  const auto& bought = shop.report["store"];
  EXPECT_FLOAT_EQ(bought["Money"]["value"].get<float>(), 44);  // 50 less the sandwich's 6
  EXPECT_EQ(bought["4"]["value"], 1);
  EXPECT_EQ(bought["HowMany4"]["value"], 1);
  EXPECT_FALSE((*Find(shop.report, "Canvas/ShoppingBag"))["active"].get<bool>());  // handed in
  EXPECT_FALSE((*Find(shop.report, "DeliveryMarker"))["active"].get<bool>());

  for (const char* set : {"Hunger float 50", "Sanity float 40"})
    ASSERT_EQ(RunFarecity(std::string("store set ") + set + " --store " + folder.Path("store.db")).status, 0) << set;
  FarecityRun home = Play("HouseScene", "house.txt", 63);
  ASSERT_EQ(home.status, 0) << home.error;
  const auto& store = home.report["store"];
  EXPECT_EQ(store["4"]["value"], 0);  // eaten
  EXPECT_EQ(store["HowMany4"]["value"], 0);
  EXPECT_GT(store["Hunger"]["value"].get<float>(), 60);  // 50 and 20, less the drain
  EXPECT_GT(store["Sanity"]["value"].get<float>(), 55);  // 40 and the night's 25, less the drain
  int bites = 0;
  for (const auto& s : home.report["sounds"]) bites += s["clip"] == "bite";
  EXPECT_EQ(bites, 1);
  EXPECT_TRUE((*Find(home.report, "SleepCam"))["active"].get<bool>());  // asleep
}

// In one run: the shop's Home button leads home, where the sandwich just bought is on the shelf
// (the shop unloads and the home resets its counts in between).
TEST_F(ScriptedPlayTest, TheHomeButtonLeadsHomeToTheSandwichJustBought) {
  std::ifstream shop(Script("shop.txt"));
  std::stringstream script;
  script << shop.rdbuf() << "4.8 click Canvas/HomeButton\n9.0 click Canvas/Controls/UseButton\n";
  const std::string path = folder.Write("shop-then-home.txt", script.str());
  FarecityRun run = RunFarecity("--headless --scene ShopScene --input " + path + " --seconds 9.5 --store " +
                                folder.Path("store.db") + " --report -");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.report["scenesLoaded"], nlohmann::json({"ShopScene", "HouseScene"}));
  const auto& store = run.report["store"];
  EXPECT_FLOAT_EQ(store["Money"]["value"].get<float>(), 44);
  EXPECT_EQ(store["4"]["value"], 0);  // eaten
  int bites = 0;
  for (const auto& s : run.report["sounds"]) bites += s["clip"] == "bite";
  EXPECT_EQ(bites, 1);
}

TEST_F(ScriptedPlayTest, InTheCityTheWalkerGetsIntoTheTaxiDrivesAndGetsOut) {
  FarecityRun city = Play("GameScene", "game.txt", 6);
  ASSERT_EQ(city.status, 0) << city.error;
  const auto& walker = *Find(city.report, "FpsPlayer");
  EXPECT_TRUE(walker["active"].get<bool>());
  EXPECT_GT(walker["position"][0].get<float>(), -10);  // set down by the car, 10 m and more up the road
  EXPECT_EQ((*Find(city.report, "Service"))["components"]["VehicleEnterExit"]["vehicle"], nullptr);
  EXPECT_FALSE((*Find(city.report, "Taxi"))["components"]["CarController"]["canControl"].get<bool>());
}

// The home and the shop are doors in the city, marked on the map where they are: a walk along
// the south pavement to one, USE on it, and its question (the Home or Shop button's) leads there.
TEST_F(ScriptedPlayTest, InTheCityTheMarkedDoorsLeadHomeAndIntoTheShop) {
  struct Door {
    const char* marker;
    const char* walk;  // along the pavement from the start, then a step up to the door
    const char* panel;
    const char* scene;
  };
  for (const Door& d : {Door{"Home", "1.0 joystick -1 0\n6.5 joystick 0 0\n", "Canvas/GoToMenuPanel", "HouseScene"},
                        Door{"Shop", "1.0 joystick 1 0\n10.5 joystick 0 0\n", "Canvas/GoToShopPanel", "ShopScene"}}) {
    SCOPED_TRACE(d.marker);
    const std::string walk = std::string(d.walk) + "10.7 joystick 0 1\n11.3 joystick 0 0\n12.0 click Canvas/UseButton\n";
    FarecityRun asked = RunFarecity("--headless --scene GameScene --input " + folder.Write("door.txt", walk) +
                                    " --seconds 12.2 --store " + folder.Path("door.db") + " --report -");
    ASSERT_EQ(asked.status, 0) << asked.error;
    EXPECT_TRUE((*Find(asked.report, d.panel))["active"].get<bool>());
    const std::string door = (*Find(asked.report, "FpsPlayer/Camera"))["components"]["ItemInteractions"]["hit"];
    EXPECT_EQ((*Find(asked.report, door))["components"]["MapMarker"]["label"], d.marker);

    const std::string accept = walk + "12.5 click " + d.panel + "/AcceptButton\n";
    FarecityRun gone = RunFarecity("--headless --scene GameScene --input " + folder.Write("door.txt", accept) +
                                   " --seconds 14 --store " + folder.Path("door.db") + " --report -");
    ASSERT_EQ(gone.status, 0) << gone.error;
    EXPECT_EQ(gone.report["scenesLoaded"], nlohmann::json({"GameScene", d.scene}));
  }
}

// Each stack is paid at its own price, and goes back to its place once sold.
TEST_F(ScriptedPlayTest, InTheCityTheWalkerUsesTheCashMachineAndSellsBothStacksOfGoods) {
  FarecityRun city = Play("GameScene", "city.txt", 13);
  ASSERT_EQ(city.status, 0) << city.error;
  const auto& store = city.report["store"];
  EXPECT_FLOAT_EQ(store["Money"]["value"].get<float>(), 83);  // 50, the advert's 30, then 1 and 2
  EXPECT_EQ(store["HowManySalablePicked"]["value"], 0);
  for (const char* goods : {"Goods1", "Goods2"}) {
    SCOPED_TRACE(goods);
    EXPECT_EQ(store[goods]["value"], 0);
    EXPECT_TRUE((*Find(city.report, std::string("Yard/") + goods + "/Body"))["active"].get<bool>());
  }
  EXPECT_FALSE((*Find(city.report, "Yard/Buyer"))["active"].get<bool>());  // nothing carried
  for (const std::string line : city.report["log"]) EXPECT_EQ(line.rfind("Input script", 0), std::string::npos) << line;
}

// The job pays: a whole taxi trip at work (the recorded one, from the scene's start, the offer's
// wait included, to the single fare taken) earns more a minute than a minute of selling the
// city's goods over and over (18 a minute: 1 and 2 a round of 9.4 s).
TEST_F(ScriptedPlayTest, ATaxiTripPaysMoreAMinuteThanSellingGoods) {
  FarecityRun goods = Play("GameScene", "crates-minute.txt", 60);
  ASSERT_EQ(goods.status, 0) << goods.error;
  const float goodsPerMinute = goods.report["store"]["Money"]["value"].get<float>() - 50;
  EXPECT_GT(goodsPerMinute, 0);
  FarecityRun trip = RunFarecity("--headless --input " + std::string(FARECITY_SOURCE_DIR) +
                                 "/tests/missions/fixtures/work-trip-recording.txt --store " + folder.Path("trip.db") +
                                 " --report -");
  ASSERT_EQ(trip.status, 0) << trip.error;
  const float fare = trip.report["store"]["Money"]["value"].get<float>() - 50;
  const float tripPerMinute = fare * 60 / trip.report["unscaledTime"].get<float>();
  EXPECT_GT(tripPerMinute, 1.5f * goodsPerMinute) << "trip " << tripPerMinute << " a minute, goods " << goodsPerMinute;
}

// The player arrives at work seated, under a six-second opening shot drawn from a camera riding
// in the car: getting out at once puts the view with the walker.
TEST_F(ScriptedPlayTest, AtWorkGettingOutDuringTheOpeningShotEndsIt) {
  const std::string path = folder.Write("out-at-once.txt", "1.0 click Canvas/UseButton\n");
  FarecityRun work = RunFarecity("--headless --scene WorkScene --input " + path + " --seconds 2 --store " +
                                 folder.Path("store.db") + " --report -");
  ASSERT_EQ(work.status, 0) << work.error;
  EXPECT_TRUE((*Find(work.report, "FpsPlayer"))["active"].get<bool>());
  EXPECT_FALSE((*Find(work.report, "Taxi/OpeningCam"))["active"].get<bool>());
}

// Every step pays or costs: a missed cash machine leaves too little for the ticket.
TEST_F(ScriptedPlayTest, AtWorkTheWalkerGetsOutUsesTheCashMachineSellsGoodsAndGoesToTheClub) {
  FarecityRun work = Play("WorkScene", "work.txt", 124);
  ASSERT_EQ(work.status, 0) << work.error;
  const auto& store = work.report["store"];
  EXPECT_FLOAT_EQ(store["Money"]["value"].get<float>(), 1);  // 50, the advert's 30, the sale's 1, the ticket's 80
  EXPECT_EQ(store["HowManySalablePicked"]["value"], 0);  // sold
  EXPECT_EQ(store["Goods1"]["value"], 0);  // back at its place
  EXPECT_GT(store["Sanity"]["value"].get<float>(), store["Hunger"]["value"].get<float>());  // the club's rise
  EXPECT_TRUE((*Find(work.report, "Club/ClubCam"))["active"].get<bool>());
  for (const std::string line : work.report["log"])  // every control was there when clicked
    EXPECT_EQ(line.rfind("Input script", 0), std::string::npos) << line;
}

TEST_F(ScriptedPlayTest, TheCampsCharacterTakesUsesAndDropsItsItems) {
  FarecityRun camp = Play("Camp", "camp.txt", 5);
  ASSERT_EQ(camp.status, 0) << camp.error;
  const auto& character = (*Find(camp.report, "Character"))["components"]["PlayerControllerLowPolly"];
  EXPECT_EQ(character["Health"], 100);  // burnt in the fire, healed by the kit
  EXPECT_LT(character["Food"].get<int>(), 100);
  EXPECT_EQ(character["mCurrentItem"], nullptr);  // the axe thrown away
  EXPECT_EQ(Find(camp.report, "FirstAid1"), nullptr);  // used up
  EXPECT_TRUE((*Find(camp.report, "Axe"))["active"].get<bool>());
  EXPECT_EQ((*Find(camp.report, "Bag"))["components"]["Inventory"]["items"], nlohmann::json::array());
}

// A first run from the intro as the goals on screen lead it: the borrowed taxi at the dealer
// (the fifty kept), a crate sold on foot in the city, the drive to the commute bay and work, and
// there a fare taken to the hotel and doubled by an advert left to play out its countdown: each
// goal done in turn, then the chain over. The pickup's place is drawn at random, hence the seed.
TEST_F(ScriptedPlayTest, AFirstRunFollowsTheGoalsFromTheIntroToAPaidFare) {
  auto play = [&](double seconds) {
    return RunFarecity("--headless --scene Intro --seed 7 --input " + Script("first-run.txt") + " --seconds " +
                       std::to_string(seconds) + " --store " + folder.Path(std::to_string(seconds) + ".db") + " --report -");
  };
  auto goalsDone = [](const nlohmann::json& report) {
    std::vector<std::string> goals;
    for (const auto& line : report["log"])
      if (line.get<std::string>().rfind("Goal done: ", 0) == 0) goals.push_back(line);
    return goals;
  };
  // Parked at the hotel, the advert for the double fare counting down: nothing paid yet.
  FarecityRun watching = play(215);
  ASSERT_EQ(watching.status, 0) << watching.error;
  EXPECT_EQ(goalsDone(watching.report),
            (std::vector<std::string>{"Goal done: Get the taxi", "Goal done: Sell a crate", "Goal done: Drive to work"}));
  const auto* chain = Find(watching.report, "Goals");
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ((*chain)["components"]["GoalChain"]["goalName"], "Take a fare");
  EXPECT_EQ((*chain)["components"]["GoalChain"]["target"], "Hotel");
  EXPECT_EQ(watching.report["store"]["GoalStep"]["value"], 3);
  EXPECT_TRUE((*Find(watching.report, "Canvas/GoalPanel"))["active"].get<bool>());
  const float crate = watching.report["store"]["Money"]["value"].get<float>() - 50;  // the taxi cost nothing
  EXPECT_GT(crate, 0);
  const auto& ads = watching.report["services"]["ads"];
  ASSERT_TRUE(ads.contains("rewardedLeft"));
  EXPECT_GT(ads["rewardedLeft"].get<float>(), 0);
  EXPECT_LT(ads["rewardedLeft"].get<float>(), 20);

  FarecityRun run = play(223);
  ASSERT_EQ(run.status, 0) << run.error;
  const auto& report = run.report;
  EXPECT_EQ(report["scenesLoaded"],
            nlohmann::json({"Intro", "PrivacyScene", "Logo", "MainMenu", "CarDealer", "GameScene", "WorkScene"}));
  EXPECT_EQ(goalsDone(report), (std::vector<std::string>{"Goal done: Get the taxi", "Goal done: Sell a crate",
                                                         "Goal done: Drive to work", "Goal done: Take a fare"}));
  EXPECT_EQ(report["store"]["GoalStep"]["value"], 4);
  const int fare = (*Find(report, "Hotel"))["components"]["HotelPark"]["earnedTip"];
  EXPECT_GE(fare, 15);  // three stars: the trip was on time
  EXPECT_EQ(report["services"]["ads"]["shown"]["rewarded"], 1);
  EXPECT_FALSE(report["services"]["ads"].contains("rewardedLeft"));  // played out
  EXPECT_FLOAT_EQ(report["store"]["Money"]["value"].get<float>(), 50 + crate + 2 * fare);
  EXPECT_FALSE((*Find(report, "Canvas/GoalPanel"))["active"].get<bool>());
  for (const std::string line : report["log"]) EXPECT_EQ(line.rfind("Input script", 0), std::string::npos) << line;
}

}  // namespace
}  // namespace fc::gametest
