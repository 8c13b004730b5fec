// On the picture of an inventory slot: a drag carries the picture with the pointer, and letting
// go puts it back in its slot after offering the drop to the ItemDropHandler of the panel it
// sits in. A click without a drag uses the slot's item.
//
// Depends on engine/core, engine/ui.
#pragma once
#include "engine/core/Component.h"
#include "game/inventory/InventoryItemBase.h"

namespace fc {

class ItemDragHandler : public Component {
  FC_COMPONENT(ItemDragHandler, Component)
 public:
  Ref<InventoryItemBase> Item() const { return Item_; }
  void SetItem(Ref<InventoryItemBase> item) { Item_ = item; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;

 private:
  Ref<InventoryItemBase> Item_;
  bool dragged_ = false;  // moved since it was pressed
};

}  // namespace fc
