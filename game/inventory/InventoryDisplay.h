// The inventory service's HUD: a bar of slots whose pictures show the inventory's items, the
// message panel that shows an item's interaction text, and (as children of its object)
// "Bars_Panel/HealthBar" and "Bars_Panel/FoodBar" for the character's bars. A slot's picture is
// the child carrying an ItemDragHandler; clicking it uses the item, dragging it out drops it.
//
// Depends on engine/core, engine/ui.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/inventory/Inventory.h"

namespace fc {

class InventoryDisplay : public Component {
  FC_COMPONENT(InventoryDisplay, Component)
 public:
  Ref<Inventory> inventory;  // the inventory shown
  Ref<GameObject> messagePanel;
  std::vector<Ref<GameObject>> slots;

  void Start() override;
  void OpenMessagePanel(const InteractableItemBase& item);
  void CloseMessagePanel();
  bool MessagePanelOpen() const;
  // Uses the item of that slot, if any: bound to a slot's button or a key.
  void UseSlot(int slot);

 private:
  void ShowInSlot(int slot, InventoryItemBase* item);
};

}  // namespace fc
