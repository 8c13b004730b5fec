// The hotel's drop-off zone, where every taxi trip ends. When the car stands parked in it during
// a trip, the car is held, the pickup spot "Yolcu" goes, the navigator stops, the trip is rated
// one to three stars from the countdown's seconds left and the fare is revealed on the reward
// panel. The player takes the fare (an interstitial may follow) or watches a rewarded advert of
// advertSeconds for double; paying adds the fare to "Money" and lets the spawner schedule the
// next offer.
//
// It also does the taxi scene's start-up chores: the set-up object and its menu music go, the
// dance music takes the stored volume, the hotel's sign and marker and the delivery panel hide.
//
// Depends on engine/audio, engine/core, engine/physics, engine/render, engine/ui, game/economy
// (the money format), game/flow, game/services.
#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/services/Advertising.h"

namespace fc {

class SpawnPassenger;
class Text;

class HotelPark : public Component {
  FC_COMPONENT(HotelPark, Component)
 public:
  // Where the drop-off marker waits, out of sight, while no trip is under way.
  static constexpr Vec3 kMarkerHidden{29.92f, -10, -69.31f};

  // Tunables: set by the scene; inGameMoney is the money display's starting value.
  int inGameMoney = 0;  // earned by taxi trips during this visit
  float advertSeconds = 20;  // how long the double fare's advert plays, in real time

  // Run-time state that others read.
  Ref<GameObject> playerCar;  // the object tagged "Player": the car

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // The delivery panel's button: hides the panel.
  void BackToHotelButton();
  // The reward panel's buttons: the single fare, or double through a rewarded advert.
  void NoThanksButton();
  void Earn2xButton();

 private:
  Task GetPlayerCar();
  Task OpeningTextWaiter();
  Task AnimWaiter();
  Task CheckYourConnectionTextWaiter();
  void StopCar();
  void ShowInter();
  void ShowRewarded();
  void Advertising_RewardedAdCompleted(const std::string& network, const std::string& placement);
  void Advertising_RewardedAdSkipped(const std::string& network, const std::string& placement);
  void Pay(int amount);
  void FinishTrip();
  void ShowMoney();
  void ShowDeliveryPanel(bool shown);
  void ShowNotice(const std::string& notice);

  Ref<Text> ingameMoneyText_;
  Ref<Text> checkYourConnectionText_;
  std::vector<Ref<GameObject>> starImages_;  // entry i shows the (i+1)-th star
  Ref<GameObject> earnPanel_;                // the fare's text among its children
  Ref<GameObject> backToHotelPanel_, backToHotelBackgroundImage_, backToHotelText_, backToHotelButton_;
  int collisionCount_ = 0;  // wheels inside the zone
  int earnedTip_ = 0;       // the last trip's fare
  int star_ = 0;            // the last trip's rating, 1 to 3
  Ref<GameObject> timerText_;        // the spawner's countdown display
  Ref<GameObject> hotelParkSprite_;  // the hotel's sign, tagged "HotelParkSprite"
  Ref<GameObject> myHotelTeleport_;  // the drop-off marker
  Ref<SpawnPassenger> spawnPassengerRef_;
  bool isParked_ = false;  // a drop-off is being handled, until it is paid
  Ref<GameObject> carSnacks_;  // the goods in the car, tagged "CarSnacks"
  Ref<AudioSource> clickSound_;
  Ref<AudioSource> cashSound_;
  Ref<GameObject> gameSetup_;
  Ref<GameObject> danceMusic_;  // with an AudioSource

  RewardedAdvertAnswer rewardedAnswer_;
};

}  // namespace fc
