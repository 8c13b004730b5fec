#include "game/services/Advertising.h"

#include <algorithm>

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

void Advertising::ShowInterstitial() {
  if (!IsInterstitialReady()) return;
  shown_[static_cast<int>(AdKind::Interstitial)]++;
  interstitialShowing_ = true;
}

void Advertising::ShowRewarded() {
  if (!IsRewardedReady()) return;
  shown_[static_cast<int>(AdKind::Rewarded)]++;
  rewardedShowing_ = true;
}

void Advertising::SetReady(AdKind kind, bool ready) { ready_[static_cast<int>(kind)] = ready; }

Advertising::HandlerId Advertising::subscribe(std::vector<Subscription>& list, Handler h, const AliveToken* owner) {
  HandlerId id = nextId_++;
  list.push_back(Subscription{id, std::move(h), owner ? std::weak_ptr<const int>(*owner) : std::weak_ptr<const int>(),
                              owner != nullptr});
  return id;
}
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
}

}  // namespace fc
