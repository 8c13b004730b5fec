// The cash machine: an offer panel to watch a rewarded advert for cashAmount. Each advert that
// it shows credits cashAmount once, when watched to the end; a skipped one credits nothing.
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
};

}  // namespace fc
