/*
 * Takes a taxi trip from the moment the car stops at the hotel to the moment the fare is paid. The
 * trigger callbacks keep a wheel count, Update tests it, and StopCar rates the trip and starts the
 * AnimWaiter coroutine, which works out the fare and opens the reward panel. The panel's buttons
 * lead to Pay and then FinishTrip, directly or through the advert's answer.
 * SaveScript::isTargetSet says that a trip is under way, and isParked_ covers the time from the
 * stop to the payment.
 */
#include "game/missions/HotelPark.h"

#include "engine/core/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/economy/MoneyFormat.h"
#include "game/flow/GoalChain.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/SaveScript.h"
#include "game/missions/DeliveryPanel.h"
#include "game/missions/SpawnPassenger.h"
#include "game/missions/WheelZone.h"
#include "game/services/RouteNavigator.h"

namespace fc {

namespace {
constexpr float kCarLookSeconds = 10, kSecondCarLookSeconds = 30;
constexpr float kOpeningTextSeconds = 10;
constexpr float kGoodsLeaveSeconds = 0.5f, kPanelSeconds = 0.8f, kStarSeconds = 0.6f;
constexpr float kNoticeSeconds = 1.2f;
constexpr int kFareFrom = 5, kFareTo = 19;  // per star, both included
constexpr const char* kOpeningText = "Find Passengers And Earn Money!\n Have Fun!";
// The sign's tint, on the 0-to-1 scale: alpha 0 hides it.
constexpr Color kSignHidden{255, 255, 255, 0};

// The star rating from the seconds left: above 40 three stars, 1 to 40 two, none left one.
int StarsFor(int secondsLeft) { return secondsLeft > 40 ? 3 : secondsLeft <= 0 ? 1 : 2; }
}  // namespace

// Entries bound with readOnly are filled in by this class at run time; those bound with field are
// left for the scene to set.
void HotelPark::Bind(ClassBuilder<HotelPark>& c) {
  c.field("ingameMoneyText", &HotelPark::ingameMoneyText_);
  c.field("checkYourConnectionText", &HotelPark::checkYourConnectionText_);
  c.field("starImages", &HotelPark::starImages_);
  c.field("earnPanel", &HotelPark::earnPanel_);
  c.readOnly("backToHotelPanel", &HotelPark::backToHotelPanel_);
  c.readOnly("backToHotelBackgroundImage", &HotelPark::backToHotelBackgroundImage_);
  c.readOnly("backToHotelText", &HotelPark::backToHotelText_);
  c.readOnly("backToHotelButton", &HotelPark::backToHotelButton_);
  c.field("inGameMoney", &HotelPark::inGameMoney);
  c.field("advertSeconds", &HotelPark::advertSeconds)
      .range(Advertising::kShortestRewarded, Advertising::kLongestRewarded)
      .unit("s");
  c.readOnly("collisionCount", &HotelPark::collisionCount_);
  c.readOnly("earnedTip", &HotelPark::earnedTip_);
  c.readOnly("star", &HotelPark::star_);
  c.field("timerText", &HotelPark::timerText_);
  c.readOnly("playerCar", &HotelPark::playerCar);
  c.readOnly("hotelParkSprite", &HotelPark::hotelParkSprite_);
  c.field("myHotelTeleport", &HotelPark::myHotelTeleport_);
  c.readOnly("spawnPassengerRef", &HotelPark::spawnPassengerRef_);
  c.readOnly("isParked", &HotelPark::isParked_);
  c.readOnly("carSnacks", &HotelPark::carSnacks_);
  c.readOnly("clickSound", &HotelPark::clickSound_);
  c.field("cashSound", &HotelPark::cashSound_);
  c.readOnly("gameSetup", &HotelPark::gameSetup_);
  c.field("danceMusic", &HotelPark::danceMusic_);
  c.op("BackToHotelButton", &HotelPark::BackToHotelButton);
  c.op("NoThanksButton", &HotelPark::NoThanksButton);
  c.op("Earn2xButton", &HotelPark::Earn2xButton);
}

void HotelPark::Start() {
  if (GameObject* o = engine().FindWithTag("ClickSound")) clickSound_ = o->GetComponent<AudioSource>();
  ShowMoney();
  StartCoroutine(GetPlayerCar());
  StartCoroutine(OpeningTextWaiter());
  gameSetup_ = engine().FindWithTag("GameSetup");
  if (gameSetup_) engine().Destroy(gameSetup_.get());  // its menu music goes with it
  if (danceMusic_)
    if (AudioSource* music = danceMusic_->GetComponent<AudioSource>()) music->volume = Read(Store(*this), SaveKeys::MusicVolume);
  hotelParkSprite_ = engine().FindWithTag("HotelParkSprite");
  // Only the tint hides the sign. Its object stays in place, and ParkCar finds it by tag and
  // restores the alpha at a pickup.
  if (hotelParkSprite_)
    if (auto* sign = hotelParkSprite_->GetComponent<SpriteRenderer>()) sign->color = kSignHidden;
  // ParkCar changes only the marker's height when it shows it, from -10 to 0.15, so the x and z
  // set here are also where the marker appears.
  if (myHotelTeleport_) myHotelTeleport_->transform().SetPosition(kMarkerHidden);
  backToHotelPanel_ = engine().FindWithTag("BackToHotelPanel");
  backToHotelBackgroundImage_ = engine().FindWithTag("BackToHotelBG");
  backToHotelText_ = engine().FindWithTag("BackToHotelText");
  backToHotelButton_ = engine().FindWithTag("BackToHotelButton");
  if (backToHotelText_)
    if (Text* text = backToHotelText_->GetComponent<Text>()) text->text = kOpeningText;
  // Has to follow the four lookups above, because those references are what gets passed on to be
  // hidden.
  ShowDeliveryPanel(false);
}

void HotelPark::ShowDeliveryPanel(bool shown) {
  deliverypanel::SetShown(backToHotelPanel_, backToHotelBackgroundImage_, backToHotelText_, backToHotelButton_, shown);
}

Task HotelPark::OpeningTextWaiter() {
  co_await WaitForSeconds{kOpeningTextSeconds};
  ShowDeliveryPanel(false);
}

// The car is looked for twice, by tag 10 seconds after the start and, if that left playerCar
// empty, as the first car found at 10 + 30 = 40 seconds. The goods are looked up only in the first
// pass.
Task HotelPark::GetPlayerCar() {
  co_await WaitForSeconds{kCarLookSeconds};
  playerCar = engine().FindWithTag("Player");
  carSnacks_ = engine().FindWithTag("CarSnacks");
  co_await WaitForSeconds{kSecondCarLookSeconds};
  if (!playerCar) playerCar = wheelzone::FirstCar(engine());
}

void HotelPark::OnTriggerEnter(Collider& other) { collisionCount_ += wheelzone::CountChange(other, true); }
void HotelPark::OnTriggerExit(Collider& other) { collisionCount_ += wheelzone::CountChange(other, false); }

void HotelPark::Update() {
  // StopCar clears isTargetSet and sets isParked_, so a car that goes on standing in the zone
  // starts a single drop-off per trip.
  if (SaveScript::isTargetSet && !isParked_ && wheelzone::IsParked(collisionCount_, playerCar.get())) StopCar();
}

void HotelPark::StopCar() {
  isParked_ = true;
  wheelzone::HoldWithBrakes(playerCar.get());
  wheelzone::SetControl(playerCar.get(), false);  // until the fare shows
  Log("Calisiiii");
  // The spot points the navigator at the hotel every frame until it is being destroyed, so it must
  // go for the stop below to last.
  if (GameObject* spot = engine().FindActiveByName("Yolcu")) engine().Destroy(spot);
  if (RouteNavigator* navigator = RouteNavigator::Find(engine())) navigator->StopNavigation();
  SaveScript::isTargetSet = false;
  spawnPassengerRef_ = engine().FindObjectOfType<SpawnPassenger>();
  // The seconds are read before the countdown is stopped. Without a spawner they count as 0, which
  // gives one star.
  star_ = StarsFor(spawnPassengerRef_ ? spawnPassengerRef_->timer : 0);
  if (spawnPassengerRef_) spawnPassengerRef_->StopCountdown();
  StartCoroutine(AnimWaiter());
}

// The reward reveal. The stars of an earlier trip are hidden first, so each reveal counts up
// from none.
Task HotelPark::AnimWaiter() {
  co_await WaitForSeconds{kGoodsLeaveSeconds};
  // The goods are shrunk, not deactivated; the next pickup sets their scale back to 1.
  if (carSnacks_) carSnacks_->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  co_await WaitForSeconds{kPanelSeconds};
  // Control returns 0.5 + 0.8 = 1.3 seconds after the stop, just before the fare is shown.
  wheelzone::SetControl(playerCar.get(), true);
  if (timerText_) timerText_->SetActive(false);
  // One roll is multiplied by the rating, so the lowest fare is 5 * 1 = 5 and the highest 19 * 3 =
  // 57. The + 1 is there because Range leaves out its upper bound.
  earnedTip_ = random().Range(kFareFrom, kFareTo + 1) * star_;
  if (earnPanel_) {
    // The text is written before the panel is activated, so the previous trip's fare does not
    // show.
    if (Text* fare = earnPanel_->GetComponentInChildren<Text>(true)) fare->text = "You earned: " + FormatN0(earnedTip_);
    earnPanel_->SetActive(true);
  }
  for (const Ref<GameObject>& star : starImages_)
    if (star) star->SetActive(false);
  // Bounded by the number of images as well as by the rating: three stars with two images light
  // only two. An empty entry is skipped but still takes its 0.6 seconds.
  for (int i = 0; i < star_ && i < static_cast<int>(starImages_.size()); i++) {
    if (starImages_[i]) starImages_[i]->SetActive(true);
    co_await WaitForSeconds{kStarSeconds};
  }
}

void HotelPark::BackToHotelButton() {
  if (clickSound_) clickSound_->Play();
  ShowDeliveryPanel(false);
}

// Payment does not wait for the interstitial or depend on it: ShowInter only logs when none is
// ready.
void HotelPark::NoThanksButton() {
  if (cashSound_) cashSound_->Play();
  ShowInter();
  Log(std::to_string(star_));
  Pay(earnedTip_);
  FinishTrip();
}

void HotelPark::ShowInter() {
  if (!Advertising::Of(engine()).ShowInterstitialIfReady()) Log("Inter is Not Ready");
}

void HotelPark::Earn2xButton() {
  if (cashSound_) cashSound_->Play();
  ShowRewarded();
}

// Nothing is paid here. If no advert is ready, the trip stays unfinished with isParked_ still set,
// and the player can try again or take the single fare. Otherwise one of the two handlers below
// pays and finishes the trip.
void HotelPark::ShowRewarded() {
  Advertising& ads = Advertising::Of(engine());
  if (!ads.IsRewardedReady()) {
    Log("Rewarded Ad Is Not Ready");
    ShowNotice("Check Your Connection!");  // nothing paid; the panel stays open
    return;
  }
  ads.ShowRewarded(advertSeconds);
  // Owned by this component: a scene change that destroys it drops the handlers.
  rewardedAnswer_.Listen(
      ads, [this](const std::string& network, const std::string& placement) { Advertising_RewardedAdCompleted(network, placement); },
      [this](const std::string& network, const std::string& placement) { Advertising_RewardedAdSkipped(network, placement); },
      aliveToken());
}

// Both handlers have been removed by the time either runs (RewardedAdvertAnswer).
void HotelPark::Advertising_RewardedAdCompleted(const std::string&, const std::string&) {
  // A fare of 24 pays 48 here.
  Pay(2 * earnedTip_);
  FinishTrip();
}

// Skipping the advert loses only the doubling; the single fare is still paid and the trip ends as
// usual.
void HotelPark::Advertising_RewardedAdSkipped(const std::string&, const std::string&) {
  Log("Rewarded Ad Skipped");
  ShowNotice("Rewarded Ad Is Skipped!");
  Pay(earnedTip_);
  FinishTrip();
}

// Adds the amount to two totals: this visit's earnings, which the display shows, and the stored
// balance, which is kept as a float and therefore needs the cast.
void HotelPark::Pay(int amount) {
  inGameMoney += amount;
  SettingsStore& store = Store(*this);
  Write(store, SaveKeys::Money, Read(store, SaveKeys::Money) + static_cast<float>(amount));
  GoalChain::Reached(engine(), GoalChain::TakeAFare);
}

// Call it after Pay, since ShowMoney displays the total that Pay has just raised.
void HotelPark::FinishTrip() {
  ShowMoney();
  SaveScript::showNewPassengerPanel = true;
  if (hotelParkSprite_)
    if (auto* sign = hotelParkSprite_->GetComponent<SpriteRenderer>()) sign->color = kSignHidden;
  if (myHotelTeleport_) myHotelTeleport_->transform().SetPosition(kMarkerHidden);
  // Lets Update accept a stop again. The car may still be standing in the zone, but isTargetSet
  // was cleared at the stop, so nothing happens until it is set for another trip.
  isParked_ = false;
  if (earnPanel_) earnPanel_->SetActive(false);
}

void HotelPark::ShowMoney() {
  if (ingameMoneyText_) ingameMoneyText_->text = FormatN0(inGameMoney);
}

// The text is set first, and the coroutine then enables the label for 1.2 seconds.
void HotelPark::ShowNotice(const std::string& notice) {
  if (checkYourConnectionText_) checkYourConnectionText_->text = notice;
  StartCoroutine(CheckYourConnectionTextWaiter());
}

Task HotelPark::CheckYourConnectionTextWaiter() {
  if (checkYourConnectionText_) checkYourConnectionText_->setEnabled(true);
  co_await WaitForSeconds{kNoticeSeconds};
  // The reference is tested again because the label may have been destroyed during the wait.
  if (checkYourConnectionText_) checkYourConnectionText_->setEnabled(false);
}

}  // namespace fc
