/*
 * Keeps items in numbered slots and tells subscribers about each change. Slots and the item's own
 * slot number are updated before an event is raised, so handlers see the finished state.
 */
#include "game/inventory/Inventory.h"

#include <algorithm>

namespace fc {

void InventoryEvent::Raise(const InventoryEventArgs& args) {
  // Clears out dead owners first; the check in the loop catches one destroyed by an earlier
  // handler.
  std::erase_if(handlers_, [](const Subscription& s) { return s.owner.expired(); });
  // By index: a handler may subscribe another.
  for (size_t i = 0; i < handlers_.size(); i++)
    if (!handlers_[i].owner.expired()) {
      // Runs a copy, because a subscription made inside the handler can reallocate the list and
      // destroy the original mid-call.
      Handler handler = handlers_[i].handler;
      handler(args);
    }
}

void Inventory::Bind(ClassBuilder<Inventory>& c) {
  c.field("slotCount", &Inventory::slotCount).property("items", &Inventory::items);
}

bool Inventory::Holds(const InventoryItemBase& item) const {
  return std::any_of(slots_.begin(), slots_.end(), [&](const Ref<InventoryItemBase>& s) { return s.get() == &item; });
}

InventoryItemBase* Inventory::ItemIn(int slot) const {
  return slot >= 0 && slot < static_cast<int>(slots_.size()) ? slots_[slot].get() : nullptr;
}

std::vector<Ref<InventoryItemBase>> Inventory::items() const {
  std::vector<Ref<InventoryItemBase>> held;
  for (const auto& s : slots_)
    if (s) held.push_back(s);
  return held;
}

bool Inventory::AddItem(InventoryItemBase& item) {
  if (Holds(item)) return false;
  // Follows slotCount at each add; a negative count gives no slots.
  slots_.resize(std::max(slotCount, 0));
  for (int i = 0; i < static_cast<int>(slots_.size()); i++) {
    if (slots_[i]) continue;
    slots_[i] = &item;
    item.slot = i;
    ItemAdded.Raise(InventoryEventArgs(item));
    return true;
  }
  return false;
}

void Inventory::UseItem(InventoryItemBase& item) {
  Ref<InventoryItemBase> alive = &item;  // a handler may destroy it
  ItemUsed.Raise(InventoryEventArgs(item));
  if (InventoryItemBase* still = alive.get()) still->OnUse();
}

void Inventory::RemoveItem(InventoryItemBase& item) {
  if (!Holds(item)) return;
  for (auto& s : slots_)
    if (s.get() == &item) s.reset();
  // Listeners to ItemRemoved therefore cannot read the old slot and must look for the item itself.
  item.slot = -1;
  ItemRemoved.Raise(InventoryEventArgs(item));
}

}  // namespace fc
