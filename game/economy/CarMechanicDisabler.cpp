/*
 * Turns the carried item into cash. The item is looked up by the name stored at pick-up, so only
 * the store links the two steps. Once it is found, its flags, its key and the balance change
 * together, and then the goal chain is told.
 */
#include "game/economy/CarMechanicDisabler.h"

#include "game/economy/SalableData.h"
#include "game/flow/GoalChain.h"
#include "game/flow/SaveKeys.h"
#include "game/services/Advertising.h"

namespace fc {

void CarMechanicDisabler::Bind(ClassBuilder<CarMechanicDisabler>& c) {
  c.field("currentItem", &CarMechanicDisabler::currentItem);
  c.field("buySound", &CarMechanicDisabler::buySound);
  c.op("SellCurrentItem", &CarMechanicDisabler::SellCurrentItem);
  c.op("ShowInter", &CarMechanicDisabler::ShowInter);
}

void CarMechanicDisabler::SellCurrentItem() {
  SettingsStore& store = Store(*this);
  if (buySound) buySound->Play();
  Write(store, SaveKeys::HowManySalablePicked, 0);

  const std::string name = Read(store, SaveKeys::CurrentItemName);
  currentItem = name.empty() ? nullptr : engine().FindActiveByName(name);
  SalableData* item = currentItem ? currentItem->GetComponent<SalableData>() : nullptr;
  if (!item) return;  // no such item: nothing is credited and no advert is offered
  item->isSelled = true;
  // Has to be cleared along with the key below: while isPicked is true, SalableData::Update writes
  // the key back to 1 every frame, and the item would stay hidden and count as carried.
  item->isPicked = false;
  Write(store, SaveKeys::Money, Read(store, SaveKeys::Money) + item->sellPrice);
  Write(store, SaveKeys::SellableItem(currentItem->name()), 0);  // shown at its place from the next frame
  GoalChain::Reached(engine(), GoalChain::SellACrate);
  ShowInter();
}

void CarMechanicDisabler::ShowInter() {
  if (!Advertising::Of(engine()).ShowInterstitialIfReady()) Log("Inter is Not Ready");
}

}  // namespace fc
