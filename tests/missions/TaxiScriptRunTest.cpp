// A taxi trip played by the built binary from an input script, headless, on the street fixture:
// the fare lands in the store, paid the way the script takes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/flow/FarecityRun.h"

namespace fc::gametest {
namespace {

std::string Fixture(const std::string& file) {
  std::ifstream in(std::string(FARECITY_SOURCE_DIR) + "/tests/missions/fixtures/" + file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Payment {
  const char* name;
  const char* lines;  // appended to the trip's script
  int fares;          // paid, in fares
};

class TaxiScriptRunTest : public ::testing::TestWithParam<Payment> {
 protected:
  TempFolder folder{"taxi-script"};
};

TEST_P(TaxiScriptRunTest, TheTripIsPaidIntoTheStore) {
  const Payment& p = GetParam();
  const std::string script = folder.Write("trip.txt", Fixture("taxi-trip.txt") + p.lines);
  FarecityRun run = RunFarecity("--headless --scene-file " + std::string(FARECITY_SOURCE_DIR) +
                                "/tests/missions/fixtures/taxi-street.json --seed 7 --seconds 42 --input " + script +
                                " --store " + folder.Path("store.db") + " --report -");
  ASSERT_EQ(run.status, 0) << run.error;
  int fare = -1;
  for (const auto& o : run.report["objects"])
    if (o["path"] == "Hotel") fare = o["components"]["HotelPark"]["earnedTip"];
  ASSERT_GE(fare, 15);  // three stars: 15 to 57
  EXPECT_EQ(run.report["store"]["Money"]["type"], "float");
  EXPECT_FLOAT_EQ(run.report["store"]["Money"]["value"].get<float>(), p.fares * fare);
}

const Payment kPayments[] = {
    {"Single", "40 click Canvas/Earn/NoThanks\n", 1},
    {"DoubleThroughAnAdvert", "40 click Canvas/Earn/Earn2x\n40.5 ad complete\n", 2},
};
INSTANTIATE_TEST_SUITE_P(Ways, TaxiScriptRunTest, ::testing::ValuesIn(kPayments),
                         [](const ::testing::TestParamInfo<Payment>& info) { return std::string(info.param.name); });

// A whole trip a driver played in the window on WorkScene, recorded with --record
// (work-trip-drive.txt, played at 1280 x 720, made work-trip-recording.txt), played again
// headless, in the scene it names: the same fare reaches the store.
TEST(WorkTripReplay, TheRecordedTripIsPaidAgain) {
  TempFolder folder{"work-trip"};
  FarecityRun run = RunFarecity("--headless --input " + std::string(FARECITY_SOURCE_DIR) +
                                "/tests/missions/fixtures/work-trip-recording.txt --store " + folder.Path("store.db") +
                                " --report -");
  ASSERT_EQ(run.status, 0) << run.error;
  int fare = 0, earned = 0;
  for (const auto& o : run.report["objects"])
    if (o["path"] == "Hotel") {
      fare = o["components"]["HotelPark"]["earnedTip"];
      earned = o["components"]["HotelPark"]["inGameMoney"];
    }
  EXPECT_GE(fare, 15);  // three stars
  EXPECT_EQ(earned, fare);
  const std::vector<std::string> log = run.report["log"];
  EXPECT_NE(std::find(log.begin(), log.end(), "Vehicle Parked Succesfully"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "Calisiiii"), log.end());
  EXPECT_FLOAT_EQ(run.report["store"]["Money"]["value"].get<float>(), 50.0f + fare);  // on the first-run balance
}

}  // namespace
}  // namespace fc::gametest
