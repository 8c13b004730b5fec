// The city played by the built farecity binary, headless: the script of fixtures/commute.txt gets
// into the taxi, drives it round two junctions to the commute bay on the north road and stops
// there; the work panel is offered and "CarToWork" holds the taxi's index; its accept button then
// takes the taxi to the work scene. Judged by the reports.
#include <gtest/gtest.h>

#include <string>

#include "tests/flow/FarecityRun.h"

namespace fc::gametest {
namespace {

using nlohmann::json;

const json* Find(const json& report, const std::string& path) {
  for (const json& o : report["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

// The script played for that many seconds on a fresh store that holds a car index left from
// another day, which the zone overwrites.
json Play(const std::string& seconds) {
  TempFolder folder{"commute-run"};
  const std::string store = " --store " + folder.Path("store.db");
  FarecityRun set = RunFarecity("store set CarToWork int 3" + store);
  EXPECT_EQ(set.status, 0) << set.error;
  FarecityRun run = RunFarecity("--headless --scene GameScene --seconds " + seconds + " --input " +
                                std::string(FARECITY_SOURCE_DIR) + "/tests/missions/fixtures/commute.txt" + store +
                                " --report -");
  EXPECT_EQ(run.status, 0) << run.error;
  return run.status == 0 ? run.report : json::object();
}

TEST(CommuteHeadlessRun, DrivesTheTaxiIntoTheCommuteBayAndIsOfferedWork) {
  const json report = Play("31");
  EXPECT_EQ(report["scene"], "GameScene");

  const json* taxi = Find(report, "Taxi");
  ASSERT_NE(taxi, nullptr);
  const json& car = taxi->at("components")["CarController"];
  EXPECT_TRUE(car["canControl"].get<bool>());
  EXPECT_LT(car["speed"].get<float>(), 3.0f);
  const json* zone = Find(report, "CommuteZone");
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->at("components")["GoToWork"]["collisionCount"], 4);
  EXPECT_EQ(zone->at("components")["GoToWork"]["isParked"], true);
  const json* panel = Find(report, "Canvas/WorkPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->at("active"), true);
  EXPECT_EQ(report["store"]["CarToWork"], json({{"type", "int"}, {"value", 0}}));
  // The walking player rides along, hidden; the driving controls are on screen.
  EXPECT_EQ(Find(report, "FpsPlayer")->at("active"), false);
  EXPECT_EQ(Find(report, "Canvas/DriveControls")->at("active"), true);
  EXPECT_EQ(Find(report, "Canvas/WalkControls")->at("active"), false);
}

TEST(CommuteHeadlessRun, AcceptingTakesTheTaxiToWork) {
  const json report = Play("33");
  EXPECT_EQ(report["scenesLoaded"], json({"GameScene", "WorkScene"}));
  EXPECT_EQ(report["store"]["CarToWork"], json({{"type", "int"}, {"value", 0}}));
  const json* taxi = Find(report, "Taxi");
  ASSERT_NE(taxi, nullptr);
  EXPECT_EQ(taxi->at("tag"), "Player");
}

}  // namespace
}  // namespace fc::gametest
