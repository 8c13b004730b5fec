// The advertising service: banner, interstitial and rewarded adverts. Ours is simulated: each
// kind is ready or not (all start ready); a shown rewarded advert ends when it is completed or
// skipped (by an input script's "ad complete" / "ad skip", or by the window's advert overlay),
// and the event reaches every subscribed handler on the main thread.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace fc {

enum class AdKind { Banner, Interstitial, Rewarded };

class Advertising : public EngineModule {
 public:
  using Handler = std::function<void(const std::string& network, const std::string& placement)>;
  using HandlerId = int;

  explicit Advertising(Engine& engine) : EngineModule(engine) {}
  // The one service of the running game.
  static Advertising& Of(Engine& engine) { return engine.module<Advertising>(); }

  bool IsInitialized() const { return initialized_; }
  void Initialize();
  void ShowBanner();  // at the bottom of the screen
  bool IsInterstitialReady() const;
  void ShowInterstitial();
  bool IsRewardedReady() const;
  void ShowRewarded();

  HandlerId SubscribeCompleted(Handler h);
  HandlerId SubscribeSkipped(Handler h);
  void UnsubscribeCompleted(HandlerId id);
  void UnsubscribeSkipped(HandlerId id);

  // The simulated network: readiness per kind, and the end of the rewarded advert on screen.
  void SetReady(AdKind kind, bool ready);
  bool rewardedShowing() const { return rewardedShowing_; }
  bool interstitialShowing() const { return interstitialShowing_; }
  void Complete();  // the viewer watched the rewarded advert to the end
  void Skip();      // the viewer closed it early
  void CloseInterstitial() { interstitialShowing_ = false; }
  int shown(AdKind kind) const { return shown_[static_cast<int>(kind)]; }
  int initializeCalls() const { return initializeCalls_; }

  void Report(Json& services) const override;

 private:
  void deliver(std::vector<std::pair<HandlerId, Handler>>& handlers);
  bool initialized_ = false;
  int initializeCalls_ = 0;
  bool ready_[3] = {true, true, true};
  int shown_[3] = {0, 0, 0};
  bool rewardedShowing_ = false, interstitialShowing_ = false, bannerShowing_ = false;
  HandlerId nextId_ = 1;
  std::vector<std::pair<HandlerId, Handler>> completed_, skipped_;
};

}  // namespace fc
