/*
 * Lets the player browse a list of cars, buy one and leave with it. The arrow buttons move
 * activeCarIndex, TakeCar derives vehicle and carData from it, and the price, the purchase and the
 * departure all work from carData. Update repeats this every frame, so a new index or a change of
 * ownership reaches the screen without the buttons redrawing the price. A refused purchase or
 * departure shows a short notice instead.
 */
#include "game/economy/CarSelection.h"

#include "game/economy/MoneyFormat.h"
#include "game/flow/GoalChain.h"
#include "game/flow/SaveKeys.h"
#include "game/services/LoadingScreen.h"

namespace fc {

void CarSelection::Bind(ClassBuilder<CarSelection>& c) {
  c.field("Cars", &CarSelection::Cars);
  c.field("carPrice", &CarSelection::carPrice);
  c.field("moneyText", &CarSelection::moneyText);
  c.field("buyButton", &CarSelection::buyButton);
  c.field("buyFirstText", &CarSelection::buyFirstText);
  c.field("notEnoughtMoneyText", &CarSelection::notEnoughtMoneyText);
  c.readOnly("activeCarIndex", &CarSelection::activeCarIndex);
  c.readOnly("vehicle", &CarSelection::vehicle);
  c.readOnly("carData", &CarSelection::carData);
  c.field("buySound", &CarSelection::buySound);
  c.field("errorSound", &CarSelection::errorSound);
  c.field("clickSound", &CarSelection::clickSound);
  c.field("priceIcon", &CarSelection::priceIcon);
  c.op("RightButton", &CarSelection::RightButton);
  c.op("LeftButton", &CarSelection::LeftButton);
  c.op("BuyCar", &CarSelection::BuyCar);
  c.op("PlayButton", &CarSelection::PlayButton);
}

void CarSelection::TakeCar() {
  // An empty list or an index outside it leaves both vehicle and carData null, which the other
  // methods test for before use.
  const bool inList = activeCarIndex >= 0 && activeCarIndex < static_cast<int>(Cars.size());
  vehicle = inList ? Cars[activeCarIndex] : Ref<GameObject>();
  carData = vehicle ? vehicle->GetComponent<CarData>() : nullptr;
}

void CarSelection::ShowPrice() {
  if (!carPrice || !carData) return;
  carPrice->text = carData->isPurchased ? "Purchased" : FormatN0(carData->carPrice);
  if (priceIcon) priceIcon->SetActive(!carData->isPurchased);
}

void CarSelection::Start() {
  if (GameObject* o = engine().FindWithTag("ClickSound")) clickSound = o->GetComponent<AudioSource>();
  TakeCar();
  if (vehicle) vehicle->SetActive(true);
  ShowPrice();
}

void CarSelection::Update() {
  if (moneyText) moneyText->text = FormatN0(Read(Store(*this), SaveKeys::Money));
  TakeCar();
  ShowPrice();
  if (buyButton && carData) buyButton->SetActive(!carData->isPurchased);
}

void CarSelection::ShowOnly() {
  TakeCar();
  // Hides the whole list and not just the previous car, so a display car left active in the scene
  // goes too. The chosen car is hidden with the rest and must be shown afterwards.
  for (const Ref<GameObject>& car : Cars)
    if (car) car->SetActive(false);
  if (vehicle) vehicle->SetActive(true);
}

void CarSelection::RightButton() {
  activeCarIndex++;
  if (clickSound) clickSound->Play();
  // With 4 cars, a step right from 3 gives 4, which becomes 0.
  if (activeCarIndex >= static_cast<int>(Cars.size())) activeCarIndex = 0;
  ShowOnly();
}

void CarSelection::LeftButton() {
  activeCarIndex--;
  if (clickSound) clickSound->Play();
  // With 4 cars, a step left from 0 gives -1, which becomes 3. With an empty list it stays -1, and
  // TakeCar then finds no car.
  if (activeCarIndex < 0) activeCarIndex = static_cast<int>(Cars.size()) - 1;
  ShowOnly();
}

void CarSelection::BuyCar() {
  if (!carData) return;
  SettingsStore& store = Store(*this);
  const float money = Read(store, SaveKeys::Money);
  // A balance equal to the price is enough. An owned car is refused here as well, so it cannot be
  // paid for twice.
  if (money < carData->carPrice || carData->isPurchased) {
    StartCoroutine(NotEnoughtMoneyWaiter());
    return;
  }
  if (buySound) buySound->Play();
  // Set at once, so a second press before the next CarData refresh is already refused. The key
  // written below is what makes it last, since each refresh overwrites this flag from the store.
  carData->isPurchased = true;
  Write(store, SaveKeys::CarOwned(carData->carIndex), 1);
  Write(store, SaveKeys::Money, Read(store, SaveKeys::Money) - carData->carPrice);
}

void CarSelection::PlayButton() {
  if (!carData || !carData->isPurchased) {
    StartCoroutine(BuyFirsTextWaiter());
    return;
  }
  // Stores the position in Cars, not the car's carIndex, because ChosenCarLoader uses the number
  // as a position in its own list, which must keep the same order.
  Write(Store(*this), SaveKeys::ChosenCar, activeCarIndex);
  GoalChain::Reached(engine(), GoalChain::GetTheTaxi);
  LoadingScreen& loading = LoadingScreen::Of(engine());
  loading.styleName = "Basic";
  loading.LoadScene("GameScene");
}

// The two notices: one shows for a moment, and the other one goes.
Task CarSelection::Notice(Ref<GameObject> shown, Ref<GameObject> hidden) {
  if (errorSound) errorSound->Play();
  if (hidden) hidden->SetActive(false);
  if (shown) shown->SetActive(true);
  // The parameters are taken by value, so the coroutine keeps its own references across the wait.
  // The notice is tested again afterwards, as it may have gone meanwhile.
  co_await WaitForSeconds{kNoticeSeconds};
  if (shown) shown->SetActive(false);
}

Task CarSelection::NotEnoughtMoneyWaiter() { return Notice(notEnoughtMoneyText, buyFirstText); }
Task CarSelection::BuyFirsTextWaiter() { return Notice(buyFirstText, notEnoughtMoneyText); }

}  // namespace fc
