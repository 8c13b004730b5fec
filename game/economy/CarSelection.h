// The car dealer: one display car at a time from Cars, browsed with the right and left buttons
// (wrapping round), bought when the balance covers its price, and played (leaving for
// "GameScene" behind the "Basic" loading screen) when it is owned.
#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"
#include "game/economy/CarData.h"

namespace fc {

class CarSelection : public Component {
  FC_COMPONENT(CarSelection, Component)
 public:
  static constexpr float kNoticeSeconds = 1.1f;
  std::vector<Ref<GameObject>> Cars;  // the display cars, each with a CarData, in browsing order
  Ref<Text> carPrice;                 // the price of the car shown, or "Purchased"
  Ref<Text> moneyText;                // the balance
  Ref<GameObject> buyButton;          // shown only while the car shown is not owned
  Ref<GameObject> buyFirstText;
  Ref<GameObject> notEnoughtMoneyText;
  Ref<AudioSource> buySound, errorSound, clickSound;  // clickSound: the object tagged "ClickSound"
  // The currency sign beside the price, shown with a price and hidden with "Purchased" (which
  // would otherwise read "$ Purchased"). May be left empty.
  Ref<GameObject> priceIcon;

  void Start() override;
  void Update() override;
  // Bound to the dealer's buttons.
  void RightButton();
  void LeftButton();
  void BuyCar();
  void PlayButton();

 private:
  void TakeCar();  // vehicle and carData := the car at activeCarIndex
  void ShowPrice();
  void ShowOnly();  // hides every car, then shows the one at activeCarIndex
  Task Notice(Ref<GameObject> shown, Ref<GameObject> hidden);
  Task NotEnoughtMoneyWaiter();
  Task BuyFirsTextWaiter();

  int activeCarIndex = 0;
  Ref<GameObject> vehicle;
  Ref<CarData> carData;
};

}  // namespace fc
