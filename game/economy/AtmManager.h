// The cash machine: an offer panel to watch a rewarded advert of advertSeconds for cashAmount.
// Each advert that it shows credits cashAmount once, when watched to the end; a skipped one
// credits nothing.
// After a paid advert the machine waits `waitBetweenAdverts` seconds before it shows another:
// meanwhile its panel says how long ("Next advert in 42 s") and accepting is refused as when
// no advert is ready.
#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/services/Advertising.h"

namespace fc {

class AtmManager : public Component {
  FC_COMPONENT(AtmManager, Component)
 public:
  static constexpr float kNoticeSeconds = 1;
  Ref<GameObject> withrawMoneyPanel;  // its text label lies among its children
  Ref<GameObject> rewardedAdIsNotReadyText;
  Ref<AudioSource> errorSound;
  Ref<AudioSource> buySound;
  Ref<AudioSource> clickSound;
  float cashAmount = 20;
  float waitBetweenAdverts = 0;  // seconds after a paid advert
  float advertSeconds = 20;      // how long its advert plays, in real time

  // Seconds until the machine shows another advert; 0 when it would now.
  float waitLeft() const;

  // Called by the interaction button on an object tagged "Atm".
  void GetWithrawMoneyPanel();
  // Bound to the plus button and to the panel's accept and decline buttons.
  void UIPlusButton();
  void WithrawPanelAccept();
  void WitrawPanelDecline();

 private:
  void ShowPanel(const std::string& offer);
  void ShowRewarded();
  void Advertising_RewardedAdCompleted(const std::string& network, const std::string& placement);
  void Advertising_RewardedAdSkipped(const std::string& network, const std::string& placement);
  Task RewardedAdIsNotReady();

  RewardedAdvertAnswer rewardedAnswer_;
  double nextAdvertAt_ = 0;  // on the game clock
};

}  // namespace fc
