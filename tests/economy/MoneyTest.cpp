/*
 * Checks how amounts become text and how a component keeps a label in step with the stored
 * balance. In the component tests a value goes into the store, and the next frame corrects it if
 * negative and shows it. The balance lives in the store; the label only follows it.
 */
#include "engine/ui/Widgets.h"
#include "game/economy/MoneyFormat.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

TEST(MoneyFormat, WholeNumbersWithGroupSeparators) {
  EXPECT_EQ(FormatN0(0), "0");
  EXPECT_EQ(FormatN0(50), "50");
  EXPECT_EQ(FormatN0(999), "999");
  EXPECT_EQ(FormatN0(1000), "1,000");
  EXPECT_EQ(FormatN0(12345), "12,345");
  EXPECT_EQ(FormatN0(1234567), "1,234,567");
  EXPECT_EQ(FormatN0(-1234), "-1,234");
}

TEST(MoneyFormat, HalvesRoundAwayFromZero) {
  // Together with 3.5 this rules out rounding halves to even, which would give 2 here.
  EXPECT_EQ(FormatN0(2.5), "3");
  EXPECT_EQ(FormatN0(3.5), "4");
  EXPECT_EQ(FormatN0(999.5), "1,000");
  EXPECT_EQ(FormatN0(-1234.5), "-1,235");
  EXPECT_EQ(FormatN0(12.4f), "12");
  // The minus sign must go when the result is zero.
  EXPECT_EQ(FormatN0(-0.4), "0");
}

class MoneyTest : public GameTest {
 protected:
  void Enter() {
    Load(R"({"name": "S", "objects": [
      {"name": "MoneyText", "components": {"Text": {}, "Money": {"moneyText": "MoneyText"}}}]})");
    Frames(1);
  }
  std::string shown() { return Get<Text>("MoneyText")->text; }
  float money() { return Read(store(), SaveKeys::Money); }
};

TEST_F(MoneyTest, FirstLaunchCreatesFifty) {
  Enter();
  EXPECT_FLOAT_EQ(money(), 50);
  EXPECT_EQ(shown(), "50");
}

TEST_F(MoneyTest, ShowsTheStoredBalanceEveryFrame) {
  Write(store(), SaveKeys::Money, 7.0f);
  Enter();
  EXPECT_EQ(shown(), "7");
  Write(store(), SaveKeys::Money, 12345.0f);
  Frames(1);
  EXPECT_EQ(shown(), "12,345");
}

TEST_F(MoneyTest, NegativeBalanceIsWrittenBackAsZero) {
  Enter();
  Write(store(), SaveKeys::Money, -30.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(money(), 0);
  EXPECT_EQ(shown(), "0");
}

}  // namespace
}  // namespace fc::gametest
