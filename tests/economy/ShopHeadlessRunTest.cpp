// The game's own "ShopScene" played by the built farecity binary, headless: the food looked at
// is bought and delivered and counts towards home; leaving the shop counts nothing more.
#include <gtest/gtest.h>

#include <string>

#include "tests/flow/FarecityRun.h"

namespace fc::gametest {
namespace {

using nlohmann::json;

// The shelves hold 21 items: type 1 four, 2 four, 3 three, 4 two, 5 two, 6 three, 7 three. The
// camera looks at a sandwich (type 4, price 6).
TEST(ShopHeadlessRun, BuysTheFoodLookedAtAndCountsOnlyThatWhenLeaving) {
  TempFolder folder("shop-run");
  const std::string input = folder.Write("input.txt", R"(# the first balance is 50
0.5 call Shop ShopManager.BuyButtonAccept
2.0 call DeliveryMarker ShoppingBagDisabler.DisableShoppingBag
2.5 call Menu ChoseScene.LoadScene MainMenu
)");
  FarecityRun run = RunFarecity("--headless --scene ShopScene --input " + input + " --frames 300 --store " +
                                folder.Path("store.db") + " --report -");
  ASSERT_EQ(run.status, 0) << run.error;
  const json& store = run.report["store"];
  EXPECT_FLOAT_EQ(store["Money"]["value"].get<float>(), 44.0f);
  // The bought sandwich counts, live and saved; what stays on the shelves counts for nothing.
  for (int type = 1; type <= 7; type++) {
    const std::string count = std::to_string(type), saved = "HowMany" + count;
    if (type == 4) {
      EXPECT_EQ(store[count], json({{"type", "int"}, {"value", 1}}));
      EXPECT_EQ(store[saved], json({{"type", "int"}, {"value", 1}}));
    } else {
      EXPECT_FALSE(store.contains(count)) << count;
      EXPECT_FALSE(store.contains(saved)) << saved;
    }
  }
  EXPECT_EQ(run.report["scenesLoaded"], json({"ShopScene", "MainMenu"}));
  int deliveries = 0;
  for (const json& s : run.report["sounds"]) deliveries += s["object"] == "DeliveryMarker";
  EXPECT_EQ(deliveries, 1);
}

}  // namespace
}  // namespace fc::gametest
