// The advertising service: banner, interstitial and rewarded adverts. Ours is simulated: each
// kind is ready or not (all start ready); a shown rewarded advert plays for the seconds of real
// time its caller gives (the scene's value; `rewardedSeconds` by default), as a phone's does, and
// then counts as watched; it ends sooner when it is
// skipped (the window's advert overlay, an input script's "ad skip") or completed at once by an
// input script's "ad complete". The event reaches every subscribed handler on the main thread,
// at that moment.
// Depends on engine/core, engine/script (it registers the "ad" line of input scripts).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace fc {

enum class AdKind { Banner, Interstitial, Rewarded };
const char* AdKindName(AdKind kind);

// Adds the input scripts' "ad" verb; RegisterGameTypes calls it.
void AddAdvertisingVerbs();

class Advertising : public EngineModule {
 public:
  static constexpr ModuleOrder kOrder = ModuleOrder::Advertising;
  using Handler = std::function<void(const std::string& network, const std::string& placement)>;
  using HandlerId = int;

  explicit Advertising(Engine& engine) : EngineModule(engine) {}

  // How long a rewarded advert plays when its caller gives no length, in seconds of real time
  // (a phone's run 15 to 30).
  float rewardedSeconds = 20;
  static constexpr float kShortestRewarded = 15, kLongestRewarded = 30;  // seconds
  // The one service of the running game.
  static Advertising& Of(Engine& engine) { return engine.module<Advertising>(); }

  bool IsInitialized() const { return initialized_; }
  void Initialize();
  void ShowBanner();  // at the bottom of the screen
  bool bannerShowing() const { return bannerShowing_; }
  bool IsInterstitialReady() const;
  void ShowInterstitial();  // only when ready; otherwise nothing
  // Shows one if ready; false when none was.
  bool ShowInterstitialIfReady();
  bool IsRewardedReady() const;
  void ShowRewarded();  // only when ready; otherwise nothing
  void ShowRewarded(float seconds);  // ... playing that long

  // Handlers are called in the order they subscribed. A handler may subscribe or remove
  // handlers while it is called: one removed before its turn is not called, one added is
  // called from the next event on. With an owner, a handler whose owner (an object's or a
  // component's aliveToken) is gone is dropped instead of called.
  HandlerId SubscribeCompleted(Handler h);
  HandlerId SubscribeSkipped(Handler h);
  HandlerId SubscribeCompleted(Handler h, const AliveToken& owner);
  HandlerId SubscribeSkipped(Handler h, const AliveToken& owner);
  void UnsubscribeCompleted(HandlerId id);
  void UnsubscribeSkipped(HandlerId id);
  int completedHandlers() const { return static_cast<int>(completed_.size()); }
  int skippedHandlers() const { return static_cast<int>(skipped_.size()); }

  // The simulated network: readiness per kind, and the end of the advert on screen.
  void SetReady(AdKind kind, bool ready);
  bool IsReady(AdKind kind) const { return ready_[static_cast<int>(kind)]; }
  bool rewardedShowing() const { return rewardedShowing_; }
  // Seconds left of the rewarded advert on screen; 0 when none shows.
  float rewardedLeft() const { return rewardedShowing_ ? rewardedLeft_ : 0; }
  bool interstitialShowing() const { return interstitialShowing_; }
  // The viewer watched the rewarded advert to the end / closed it early: the event goes out at
  // once. False when no rewarded advert is showing.
  bool Complete();
  bool Skip();
  void CloseInterstitial() { interstitialShowing_ = false; }
  int shown(AdKind kind) const { return shown_[static_cast<int>(kind)]; }
  int initializeCalls() const { return initializeCalls_; }

  // The rewarded advert's clock, in real time (a paused game does not stop it).
  void OnEndOfFrame() override;
  // "ads": {"shown": {"banner", "interstitial", "rewarded"}, "initialized", "ready": {...}}
  void Report(Json& services) const override;

  // The network and placement names handed to the handlers.
  static constexpr const char* kNetwork = "farecity";
  static constexpr const char* kRewardedPlacement = "rewarded";

 private:
  struct Subscription {
    HandlerId id;
    Handler handler;
    std::weak_ptr<const int> owner;
    bool owned;
  };
  HandlerId subscribe(std::vector<Subscription>& list, Handler h, const AliveToken* owner);
  static void unsubscribe(std::vector<Subscription>& list, HandlerId id);
  void deliver(std::vector<Subscription>& handlers);

  bool initialized_ = false;
  int initializeCalls_ = 0;
  bool ready_[3] = {true, true, true};
  int shown_[3] = {0, 0, 0};
  bool rewardedShowing_ = false, interstitialShowing_ = false, bannerShowing_ = false;
  float rewardedLeft_ = 0;
  HandlerId nextId_ = 1;
  std::vector<Subscription> completed_, skipped_;
};

// The pair of handlers that answers one rewarded advert: whichever of its completed or skipped
// events comes first removes both before it runs, so one advert pays once and a later advert,
// shown by someone else, reaches neither. Listening again replaces the earlier pair.
class RewardedAdvertAnswer {
 public:
  // Owned by `owner` (a component's aliveToken): once it is gone, the handlers are dropped.
  void Listen(Advertising& ads, Advertising::Handler completed, Advertising::Handler skipped, const AliveToken& owner);
  void Stop(Advertising& ads);
  bool listening() const { return completed_ != 0; }

 private:
  Advertising::HandlerId completed_ = 0, skipped_ = 0;  // 0: not subscribed
};

}  // namespace fc
