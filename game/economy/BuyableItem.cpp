#include "game/economy/BuyableItem.h"

#include "game/flow/SaveKeys.h"

namespace fc {

FC_REGISTER(BuyableItem)
void BuyableItem::Bind(ClassBuilder<BuyableItem>& c) {
  c.field("howManyBuyed", &BuyableItem::howManyBuyed);
  c.field("itemType", &BuyableItem::itemType);
  c.field("price", &BuyableItem::price);
}

// Runs for a bought item and, as the scene unloads, for every item still on the shelves.
void BuyableItem::OnDestroy() {
  SettingsStore& store = Store(*this);
  const IntKey count = SaveKeys::SnackCount(itemType);
  Write(store, count, Read(store, count) + 1);
}

}  // namespace fc
