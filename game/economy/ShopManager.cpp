/*
 * Handles the purchase of the food the player is looking at, together with the panels around it.
 * Awake finds the buy panel and the look-at detection, and Start then hides the panel. Accepting
 * asks the detection for its current hit, so the panel itself holds no item, and either completes
 * the whole purchase or changes nothing but the sound.
 */
#include "game/economy/ShopManager.h"

#include "game/economy/BuyableItem.h"
#include "game/flow/SaveKeys.h"

namespace fc {

void ShopManager::Bind(ClassBuilder<ShopManager>& c) {
  c.field("shoppingBag", &ShopManager::shoppingBag);
  c.field("foodPanel", &ShopManager::foodPanel);
  c.field("foodObjective", &ShopManager::foodObjective);
  c.field("clickSound", &ShopManager::clickSound);
  c.field("errorSound", &ShopManager::errorSound);
  c.readOnly("buyPanel", &ShopManager::buyPanel);
  c.readOnly("interactionRef", &ShopManager::interactionRef);
  c.op("BuyButtonAccept", &ShopManager::BuyButtonAccept);
  c.op("BuyButtonDecline", &ShopManager::BuyButtonDecline);
  c.op("FoodButtonAccept", &ShopManager::FoodButtonAccept);
}

void ShopManager::Awake() {
  interactionRef = engine().FindObjectOfType<ItemInteractions>();
  buyPanel = engine().FindWithTag("BuyPanel");
}

void ShopManager::Start() {
  // Waits until Awake has looked the panel up by its tag; the reference kept from there is what
  // later closes it.
  if (buyPanel) buyPanel->SetActive(false);
}

void ShopManager::BuyButtonAccept() {
  SettingsStore& store = Store(*this);
  const float money = Read(store, SaveKeys::Money);
  // The thing looked at at this moment; nothing looked at (or no shop food) buys nothing.
  GameObject* thing = interactionRef ? interactionRef->hitObject() : nullptr;
  BuyableItem* item = thing ? thing->GetComponent<BuyableItem>() : nullptr;
  if (!item) return;
  // A balance equal to the price is enough: 5 buys an item priced at 5 and leaves 0.
  if (money >= item->price) {
    if (clickSound) clickSound->Play();
    if (buyPanel) buyPanel->SetActive(false);
    if (shoppingBag) shoppingBag->SetActive(true);
    if (foodObjective) foodObjective->SetActive(true);
    Write(store, SaveKeys::Money, Read(store, SaveKeys::Money) - item->price);
    item->CountAtHome();
    // Comes after the price and the type have been read from the item, which must not be used past
    // this point.
    engine().Destroy(&item->gameObject());
    // The coroutine runs on the shop and not on the item, so destroying the food does not cut the
    // delay short.
    StartCoroutine(EnableFoodPanel());
  } else {
    if (errorSound) errorSound->Play();  // the buy panel stays open
  }
}

Task ShopManager::EnableFoodPanel() {
  co_await WaitForSeconds{kFoodPanelDelay};
  if (foodPanel) foodPanel->SetActive(true);
}

// Leaves the balance and the item as they are, so the same food can still be bought later.
void ShopManager::BuyButtonDecline() {
  if (clickSound) clickSound->Play();
  if (buyPanel) buyPanel->SetActive(false);
}

void ShopManager::FoodButtonAccept() {
  if (clickSound) clickSound->Play();
  if (foodPanel) foodPanel->SetActive(false);
}

}  // namespace fc
