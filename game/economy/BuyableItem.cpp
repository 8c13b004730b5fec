/*
 * Records a purchase by raising the snack counters in the store.
 */
#include "game/economy/BuyableItem.h"

#include "game/flow/SaveKeys.h"

namespace fc {

void BuyableItem::Bind(ClassBuilder<BuyableItem>& c) {
  c.field("howManyBuyed", &BuyableItem::howManyBuyed);
  c.field("itemType", &BuyableItem::itemType);
  c.field("price", &BuyableItem::price);
}

void BuyableItem::CountAtHome() {
  SettingsStore& store = Store(*this);
  // Each counter rises from its own value: a live count of 2 and a saved one of 5 become 3 and 6.
  for (const IntKey& count : {SaveKeys::SnackCount(itemType), SaveKeys::SnackSaved(itemType)})
    Write(store, count, Read(store, count) + 1);
}

}  // namespace fc
