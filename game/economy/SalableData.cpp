/*
 * Brings an item's body and the carried flag into line with the item's key every frame. isPicked
 * starts the pick-up by setting the key, and from then on the key alone keeps the item hidden.
 */
#include "game/economy/SalableData.h"

#include "game/flow/SaveKeys.h"

namespace fc {

void SalableData::Bind(ClassBuilder<SalableData>& c) {
  c.field("sellPrice", &SalableData::sellPrice);
  c.field("isPicked", &SalableData::isPicked);
  c.field("isSelled", &SalableData::isSelled);
  c.op("SetItemNameToStash", &SalableData::SetItemNameToStash);
}

void SalableData::ShowBody(bool shown) {
  if (Transform* body = transform().GetChild(0)) body->gameObject().SetActive(shown);
}

void SalableData::Update() {
  SettingsStore& store = Store(*this);
  const IntKey key = SaveKeys::SellableItem(gameObject().name());
  if (isPicked) {
    Write(store, key, 1);
    ShowBody(false);
    Write(store, SaveKeys::HowManySalablePicked, 1);
  }
  // Also covers a component whose key is already 1 although its own isPicked was never set.
  if (Read(store, key) == 1) {
    ShowBody(false);
    Write(store, SaveKeys::HowManySalablePicked, 1);
  }
  // Leaves HowManySalablePicked alone: all items share it, and another one may be carried.
  if (Read(store, key) == 0) ShowBody(true);
}

void SalableData::SetItemNameToStash() { Write(Store(*this), SaveKeys::CurrentItemName, gameObject().name()); }

}  // namespace fc
