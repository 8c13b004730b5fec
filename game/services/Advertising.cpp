/*
 * Simulates an advert service: flags and counters per kind, a countdown for the rewarded advert,
 * and two lists of handlers for its outcome. Showing a rewarded advert starts the countdown,
 * OnEndOfFrame runs it down, and Complete or Skip ends it and delivers to the matching list. Input
 * script lines drive the same public methods as the game. RewardedAdvertAnswer sits on top and
 * ties one completed and one skipped handler together, so that the first event removes both.
 */
#include "game/services/Advertising.h"

#include <algorithm>

#include "engine/script/InputScriptPlayer.h"

namespace fc {

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
  }
  return "?";
}

void Advertising::Initialize() {
  initializeCalls_++;
  initialized_ = true;
}

// Readiness is not consulted for a banner, and each call adds to the count even if one is already
// up.
void Advertising::ShowBanner() {
  shown_[static_cast<int>(AdKind::Banner)]++;
  bannerShowing_ = true;
}

bool Advertising::IsInterstitialReady() const { return IsReady(AdKind::Interstitial); }
bool Advertising::IsRewardedReady() const { return IsReady(AdKind::Rewarded); }

bool Advertising::ShowInterstitialIfReady() {
  if (!IsInterstitialReady()) return false;
  ShowInterstitial();
  return true;
}

// Showing does not use readiness up: it stays as SetReady last left it.
void Advertising::ShowInterstitial() {
  if (!IsInterstitialReady()) return;
  shown_[static_cast<int>(AdKind::Interstitial)]++;
  interstitialShowing_ = true;
}

void Advertising::ShowRewarded() { ShowRewarded(rewardedSeconds); }

// Calling this while an advert plays restarts the countdown with the new length and counts another
// showing, without an event for the first. A length of 0 or less completes at the next end of
// frame.
void Advertising::ShowRewarded(float seconds) {
  if (!IsRewardedReady()) return;
  shown_[static_cast<int>(AdKind::Rewarded)]++;
  rewardedShowing_ = true;
  rewardedLeft_ = seconds;
}

void Advertising::OnEndOfFrame() {
  if (!rewardedShowing_) return;
  rewardedLeft_ -= engine().time().unscaledDeltaTime;
  // Complete clears the showing flag, so the countdown pays out once per showing.
  if (rewardedLeft_ <= 0) Complete();
}

void Advertising::SetReady(AdKind kind, bool ready) { ready_[static_cast<int>(kind)] = ready; }

Advertising::HandlerId Advertising::subscribe(std::vector<Subscription>& list, Handler h, const AliveToken* owner) {
  HandlerId id = nextId_++;
  // Whether there is an owner is stored separately, because an empty weak_ptr also reports itself
  // expired and an ownerless handler would look abandoned.
  list.push_back(Subscription{id, std::move(h), owner ? std::weak_ptr<const int>(*owner) : std::weak_ptr<const int>(),
                              owner != nullptr});
  return id;
}
// An id that is not in the list is ignored. Both lists draw from one counter starting at 1, which
// leaves 0 free to mean not subscribed.
void Advertising::unsubscribe(std::vector<Subscription>& list, HandlerId id) {
  list.erase(std::remove_if(list.begin(), list.end(), [id](const Subscription& s) { return s.id == id; }), list.end());
}

Advertising::HandlerId Advertising::SubscribeCompleted(Handler h) { return subscribe(completed_, std::move(h), nullptr); }
Advertising::HandlerId Advertising::SubscribeSkipped(Handler h) { return subscribe(skipped_, std::move(h), nullptr); }
Advertising::HandlerId Advertising::SubscribeCompleted(Handler h, const AliveToken& owner) {
  return subscribe(completed_, std::move(h), &owner);
}
Advertising::HandlerId Advertising::SubscribeSkipped(Handler h, const AliveToken& owner) {
  return subscribe(skipped_, std::move(h), &owner);
}
void Advertising::UnsubscribeCompleted(HandlerId id) { unsubscribe(completed_, id); }
void Advertising::UnsubscribeSkipped(HandlerId id) { unsubscribe(skipped_, id); }

void Advertising::deliver(std::vector<Subscription>& handlers) {
  // The ids subscribed now; each is looked up again before its turn, since a handler may
  // remove itself or others, and is called through a copy, since removing it frees the original.
  std::vector<HandlerId> due;
  for (const Subscription& s : handlers) due.push_back(s.id);
  // With ids 1, 2 and 3 due, if handler 1 removes 2 and adds 4, this event calls 1 and 3; 4 waits
  // for the next.
  for (HandlerId id : due) {
    auto it = std::find_if(handlers.begin(), handlers.end(), [id](const Subscription& s) { return s.id == id; });
    if (it == handlers.end()) continue;
    if (it->owned && it->owner.expired()) {
      handlers.erase(it);
      continue;
    }
    Handler h = it->handler;
    h(kNetwork, kRewardedPlacement);
  }
}

bool Advertising::Complete() {
  if (!rewardedShowing_) return false;
  // Cleared before delivery, so a handler may show the next advert without it being wiped
  // afterwards, and a nested Complete or Skip returns false instead of delivering twice.
  rewardedShowing_ = false;
  deliver(completed_);
  return true;
}

bool Advertising::Skip() {
  if (!rewardedShowing_) return false;
  rewardedShowing_ = false;
  deliver(skipped_);
  return true;
}

void Advertising::Report(Json& services) const {
  Json shown = Json::object(), ready = Json::object();
  for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
    shown[AdKindName(k)] = this->shown(k);
    ready[AdKindName(k)] = IsReady(k);
  }
  services["ads"] = {{"shown", shown}, {"initialized", initialized_}, {"ready", ready}};
  // The key is present just while a rewarded advert shows.
  if (rewardedShowing_) services["ads"]["rewardedLeft"] = rewardedLeft_;
}

// ---------------------------------------------------------------- the "ad" line of input scripts

namespace {

// Words 0 and 1 are the time and the verb, so the event is word 2. The wording is checked here, at
// parsing; the returned action touches the service later, when it is run.
ScriptAction ParseAdLine(const ScriptLine& p) {
  if (p.size() < 3) p.fail("expected \"TIME ad interstitial|rewarded ready|unready\", \"TIME ad complete\" or \"TIME ad skip\"");
  const std::string& sub = p.word(2);
  if (sub == "complete") {
    p.expectCount(3, "TIME ad complete");
    return [](InputScriptPlayer& player) {
      if (!Advertising::Of(player.engine()).Complete()) player.note("ad complete: no rewarded advert is showing");
    };
  }
  if (sub == "skip") {
    p.expectCount(3, "TIME ad skip");
    return [](InputScriptPlayer& player) {
      if (!Advertising::Of(player.engine()).Skip()) player.note("ad skip: no rewarded advert is showing");
    };
  }
  if (sub == "close") {
    p.expectCount(3, "TIME ad close");
    // Closing with no interstitial up passes without a note, unlike complete and skip.
    return [](InputScriptPlayer& player) { Advertising::Of(player.engine()).CloseInterstitial(); };
  }
  if (sub == "banner" || sub == "interstitial" || sub == "rewarded") {
    p.expectCount(4, "TIME ad banner|interstitial|rewarded ready|unready");
    if (p.word(3) != "ready" && p.word(3) != "unready") p.fail("expected ready or unready, got '" + p.word(3) + "'");
    const AdKind kind = sub == "banner" ? AdKind::Banner : sub == "interstitial" ? AdKind::Interstitial : AdKind::Rewarded;
    const bool ready = p.word(3) == "ready";
    return [kind, ready](InputScriptPlayer& player) { Advertising::Of(player.engine()).SetReady(kind, ready); };
  }
  p.fail("unknown advert event '" + sub + "' (interstitial, rewarded, banner, complete, skip, close)");
}

}  // namespace

void AddAdvertisingVerbs() {
  ScriptVerbs::Add("ad", ParseAdLine, [](Engine& engine) { engine.module<Advertising>(); });
}

void RewardedAdvertAnswer::Listen(Advertising& ads, Advertising::Handler completed, Advertising::Handler skipped,
                                  const AliveToken& owner) {
  // Drops the earlier pair first; otherwise its ids would be overwritten and its handlers could no
  // longer be removed. The lambdas capture this object and the service by reference, so both must
  // outlive the subscriptions.
  Stop(ads);
  completed_ = ads.SubscribeCompleted(
      [this, &ads, completed = std::move(completed)](const std::string& network, const std::string& placement) {
        // Removing the subscription destroys the stored lambda, but deliver is running a copy, so
        // the captured handler is still alive for the next call. Stopping first also lets that
        // handler call Listen again without losing the new pair.
        Stop(ads);
        completed(network, placement);
      },
      owner);
  skipped_ = ads.SubscribeSkipped(
      [this, &ads, skipped = std::move(skipped)](const std::string& network, const std::string& placement) {
        Stop(ads);
        skipped(network, placement);
      },
      owner);
}

void RewardedAdvertAnswer::Stop(Advertising& ads) {
  // Listen sets both ids together, so testing the completed one covers the pair.
  if (!listening()) return;
  ads.UnsubscribeCompleted(completed_);
  ads.UnsubscribeSkipped(skipped_);
  completed_ = skipped_ = 0;
}

}  // namespace fc
