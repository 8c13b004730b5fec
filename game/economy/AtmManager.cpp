/*
 * Offers cash for watching a rewarded advert and spaces out how often it may be taken. Either way
 * of opening the panel writes the offer or the remaining wait into its label. Accepting measures
 * the wait again, then asks whether an advert is ready, and only then starts one. The answer
 * arrives later through rewardedAnswer_, and the completed handler alone changes the balance and
 * nextAdvertAt_, the deadline that the waits are worked out from.
 */
#include "game/economy/AtmManager.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Widgets.h"
#include "game/economy/MoneyFormat.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/ShowFor.h"

namespace fc {

void AtmManager::Bind(ClassBuilder<AtmManager>& c) {
  c.field("withrawMoneyPanel", &AtmManager::withrawMoneyPanel);
  c.field("rewardedAdIsNotReadyText", &AtmManager::rewardedAdIsNotReadyText);
  c.field("errorSound", &AtmManager::errorSound);
  c.field("buySound", &AtmManager::buySound);
  c.field("clickSound", &AtmManager::clickSound);
  c.field("cashAmount", &AtmManager::cashAmount);
  c.field("waitBetweenAdverts", &AtmManager::waitBetweenAdverts);
  c.field("advertSeconds", &AtmManager::advertSeconds)
      .range(Advertising::kShortestRewarded, Advertising::kLongestRewarded)
      .unit("s");
  c.property("waitLeft", &AtmManager::waitLeft);
  c.op("GetWithrawMoneyPanel", &AtmManager::GetWithrawMoneyPanel);
  c.op("UIPlusButton", &AtmManager::UIPlusButton);
  c.op("WithrawPanelAccept", &AtmManager::WithrawPanelAccept);
  c.op("WitrawPanelDecline", &AtmManager::WitrawPanelDecline);
}

void AtmManager::ShowPanel(const std::string& offer) {
  if (!withrawMoneyPanel) return;
  if (Text* label = withrawMoneyPanel->GetComponentInChildren<Text>(true)) label->text = offer;
  withrawMoneyPanel->SetActive(true);
}

// The clamp turns a deadline in the past into 0, so callers need only test for more than 0: with
// nextAdvertAt_ at 100, a clock of 58 gives 42 and a clock of 130 gives 0.
float AtmManager::waitLeft() const { return std::max(0.0f, float(nextAdvertAt_ - time().time)); }

namespace {
// Rounds up, so 41.2 seconds left reads as 42 and a wait that is still running does not read as 0.
std::string WaitText(float seconds) { return "Next advert in " + std::to_string(int(std::ceil(seconds))) + " s"; }
}  // namespace

void AtmManager::GetWithrawMoneyPanel() {
  ShowPanel(waitLeft() > 0 ? WaitText(waitLeft()) : "Watch ad and earn " + PlainDecimal(cashAmount) + " !");
}

void AtmManager::UIPlusButton() {
  if (clickSound) clickSound->Play();
  // The plus button always offers 20, whatever cashAmount is.
  ShowPanel(waitLeft() > 0 ? WaitText(waitLeft()) : "Watch ad and earn 20 !");
}

void AtmManager::WitrawPanelDecline() {
  if (clickSound) clickSound->Play();
  if (withrawMoneyPanel) withrawMoneyPanel->SetActive(false);
}

void AtmManager::WithrawPanelAccept() {
  // The label is written once, when the panel opens, and does not count down, so the wait is
  // measured afresh at the press.
  if (waitLeft() > 0) {
    if (errorSound) errorSound->Play();
    StartCoroutine(RewardedAdIsNotReady());
  } else if (Advertising::Of(engine()).IsRewardedReady()) {
    if (buySound) buySound->Play();
    if (withrawMoneyPanel) withrawMoneyPanel->SetActive(false);
    ShowRewarded();
  } else {
    if (errorSound) errorSound->Play();
    Log("Rewarded Ad Is Not Ready");
    StartCoroutine(RewardedAdIsNotReady());  // the panel stays open
  }
}

Task AtmManager::RewardedAdIsNotReady() { return ShowFor(rewardedAdIsNotReadyText, kNoticeSeconds); }

void AtmManager::ShowRewarded() {
  Advertising& ads = Advertising::Of(engine());
  // Repeats the caller's test, so no handlers are registered when there is no advert to answer
  // them.
  if (!ads.IsRewardedReady()) return;
  ads.ShowRewarded(advertSeconds);
  // Owned by this component: a scene change that destroys it drops the handlers.
  rewardedAnswer_.Listen(
      ads, [this](const std::string& network, const std::string& placement) { Advertising_RewardedAdCompleted(network, placement); },
      [this](const std::string& network, const std::string& placement) { Advertising_RewardedAdSkipped(network, placement); },
      aliveToken());
}

// Both handlers have been removed by the time either runs (RewardedAdvertAnswer).
void AtmManager::Advertising_RewardedAdCompleted(const std::string&, const std::string&) {
  SettingsStore& store = Store(*this);
  // The balance is read when the answer comes, not when the advert starts, so a change made to it
  // in between is kept.
  Write(store, SaveKeys::Money, Read(store, SaveKeys::Money) + cashAmount);
  // Only a completed advert moves the deadline; after a skipped one the player may ask again at
  // once.
  nextAdvertAt_ = time().time + waitBetweenAdverts;
}

void AtmManager::Advertising_RewardedAdSkipped(const std::string&, const std::string&) {
  Log("Rewarded Ad Skipped");
}


}  // namespace fc
