// The menus a player expects, played headless by the built program: the main menu's Options and
// Quit, and the way from home back to
// the city.
#include <gtest/gtest.h>

#include "tests/flow/FarecityRun.h"

namespace fc::gametest {
namespace {

struct Menus : ::testing::Test {
  TempFolder folder{"menus"};
  nlohmann::json Play(const std::string& scene, const std::string& script, double seconds) {
    FarecityRun run = RunFarecity("--headless --scene " + scene + " --seconds " + std::to_string(seconds) + " --input " +
                                  folder.Write("menu.txt", script) + " --store " + folder.Path(scene + ".db") +
                                  " --report -");
    EXPECT_EQ(run.status, 0) << run.error;
    return run.report;
  }
};

TEST_F(Menus, TheMainMenuOpensOptionsAndQuits) {
  const nlohmann::json options = Play("MainMenu", "0.5 click Canvas/OptionsButton\n", 1);
  ASSERT_NE(ReportObject(options, "Canvas/OptionsPanel"), nullptr);
  EXPECT_EQ((*ReportObject(options, "Canvas/OptionsPanel"))["active"], true);
  const nlohmann::json quit = Play("MainMenu", "0.5 click Canvas/QuitButton\n", 5);
  EXPECT_LT(quit["time"].get<double>(), 1);
}

TEST_F(Menus, FromHomeTheCityButtonLeadsToTheCity) {
  const nlohmann::json report = Play("HouseScene", "0.5 click Canvas/CityButton\n", 3);
  EXPECT_EQ(report["scene"], "GameScene");
}

}  // namespace
}  // namespace fc::gametest
