// The inventory service's inventory: a row of slots holding items, and the events its display
// and its owner listen to. Adding takes the first free slot; using raises the item-used event
// and then runs the item's own use; removing frees the item's slot and raises item-removed.
//
// Depends on engine/core.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/inventory/InventoryItemBase.h"

namespace fc {

struct InventoryEventArgs {
  explicit InventoryEventArgs(InventoryItemBase& item) : Item(&item) {}
  InventoryItemBase* Item;
};

// Handlers called in the order they subscribed; one whose owner is gone is skipped and dropped.
class InventoryEvent {
 public:
  using Handler = std::function<void(const InventoryEventArgs&)>;
  void Subscribe(Handler handler, const AliveToken& owner) { handlers_.push_back({owner, std::move(handler)}); }
  void Raise(const InventoryEventArgs& args);
  int handlers() const { return static_cast<int>(handlers_.size()); }

 private:
  struct Subscription {
    std::weak_ptr<const int> owner;
    Handler handler;
  };
  std::vector<Subscription> handlers_;
};

class Inventory : public Component {
  FC_COMPONENT(Inventory, Component)
 public:
  int slotCount = 9;

  InventoryEvent ItemAdded, ItemRemoved, ItemUsed;

  // False when every slot is taken (or it holds the item already).
  bool AddItem(InventoryItemBase& item);
  void UseItem(InventoryItemBase& item);
  void RemoveItem(InventoryItemBase& item);
  bool Holds(const InventoryItemBase& item) const;
  // The item in that slot, or nullptr.
  InventoryItemBase* ItemIn(int slot) const;
  std::vector<Ref<InventoryItemBase>> items() const;

 private:
  std::vector<Ref<InventoryItemBase>> slots_;
};

}  // namespace fc
