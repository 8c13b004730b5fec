// The report lists a declared field whose value the game has moved out of its range, and has no
// such section while every value is within.
#include <gtest/gtest.h>

#include "app/Report.h"
#include "engine/audio/AudioSource.h"

namespace fc {
namespace {

TEST(ReportHints, AFieldMovedOutOfItsRangeIsListedWithTheRange) {
  Engine engine;
  engine.LoadSceneNow(Json::parse(R"({"name": "Hints", "objects": [
      {"name": "Speaker", "components": {"AudioSource": {"volume": 0.5}}}]})"),
                      "hints");
  EXPECT_FALSE(BuildReport(engine).contains("outOfRange"));
  engine.FindActiveByName("Speaker")->GetComponent<AudioSource>()->volume = 2;
  const Json report = BuildReport(engine);
  ASSERT_TRUE(report.contains("outOfRange"));
  ASSERT_EQ(report["outOfRange"].size(), 1u);
  EXPECT_EQ(report["outOfRange"][0]["field"], "Speaker.AudioSource.volume");
  EXPECT_EQ(report["outOfRange"][0]["value"], 2);
  EXPECT_EQ(report["outOfRange"][0]["range"], "0 to 1");
}

}  // namespace
}  // namespace fc
