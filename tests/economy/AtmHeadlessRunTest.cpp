// The cash machine and the meters played by the built farecity binary, headless, from a scene
// file and an input script, judged by the store in its report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/flow/FarecityRun.h"

namespace fc::gametest {
namespace {

// The panel and the notice start inactive, as AtmManager is what shows them. cashAmount is 35, so
// a single credit can be told from the balance already there.
constexpr const char* kScene = R"({ "name": "AtmRun", "objects": [
  { "name": "Sounds", "children": [
    { "name": "Error", "components": { "AudioSource": { "clip": "error" } } },
    { "name": "Buy", "components": { "AudioSource": { "clip": "buy" } } },
    { "name": "Click", "components": { "AudioSource": { "clip": "click" } } } ] },
  { "name": "Canvas", "components": { "Canvas": {} }, "children": [
    { "name": "MoneyText", "components": { "RectTransform": {}, "Text": {}, "Money": { "moneyText": "Canvas/MoneyText" } } },
    { "name": "WithdrawPanel", "active": false, "components": { "RectTransform": {} }, "children": [
      { "name": "Offer", "components": { "RectTransform": {}, "Text": {} } } ] },
    { "name": "NotReady", "active": false } ] },
  { "name": "Meters", "components": { "Hunger": {} } },
  { "name": "Atm", "tag": "Atm", "components": { "AtmManager": {
    "withrawMoneyPanel": "Canvas/WithdrawPanel", "rewardedAdIsNotReadyText": "Canvas/NotReady",
    "errorSound": "Sounds/Error", "buySound": "Sounds/Buy", "clickSound": "Sounds/Click", "cashAmount": 35 } } } ] })";

constexpr const char* kInput = R"(# two withdrawals: one watched to the end, one skipped; then none ready
0.1 call Atm AtmManager.GetWithrawMoneyPanel
0.2 call Atm AtmManager.WithrawPanelAccept
0.5 ad complete
1.0 call Atm AtmManager.UIPlusButton
1.1 call Atm AtmManager.WithrawPanelAccept
1.3 ad skip
1.5 ad rewarded unready
1.6 call Atm AtmManager.WithrawPanelAccept
)";

TEST(AtmHeadlessRun, CreditsOneCashAmountPerCompletedAdvert) {
  // The store file lives in a fresh temporary folder, so no balance from an earlier run can leak
  // into the sums.
  TempFolder folder("atm-run");
  FarecityRun run = RunFarecity("--headless --scene-file " + folder.Write("scene.json", kScene) + " --input " +
                                folder.Write("input.txt", kInput) + " --frames 240 --store " +
                                folder.Path("store.db") + " --report -");
  // Stops here on a failed run and shows its error text, since the checks below would only fail on
  // a report that is missing or partial.
  ASSERT_EQ(run.status, 0) << run.error;
  const nlohmann::json& report = run.report;

  const auto& store = report["store"];
  EXPECT_EQ(store["Money"]["type"], "float");
  // Paying for the skipped advert as well would give 120, and paying on accept would give more
  // than one credit.
  EXPECT_FLOAT_EQ(store["Money"]["value"].get<float>(), 50 + 35);  // the first balance, one credit
  EXPECT_EQ(store["Hunger"]["type"], "float");
  EXPECT_FLOAT_EQ(store["Hunger"]["value"].get<float>(), 99.8f);  // one drain tick in 4 s

  // Counts adverts that were really shown: the skipped one is included, the refused third attempt
  // is not.
  EXPECT_EQ(report["services"]["ads"]["shown"]["rewarded"], 2);
  std::vector<std::string> log = report["log"];
  // Searched for anywhere in the log, so other lines and their order do not matter.
  EXPECT_NE(std::find(log.begin(), log.end(), "Rewarded Ad Skipped"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "Rewarded Ad Is Not Ready"), log.end());
}

}  // namespace
}  // namespace fc::gametest
