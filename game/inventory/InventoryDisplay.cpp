/*
 * Mirrors an inventory in a row of slot pictures and runs the message panel. Start empties the
 * pictures and subscribes; from then on the inventory's events drive ShowInSlot, and UseSlot
 * passes the player's choice back to the inventory.
 */
#include "game/inventory/InventoryDisplay.h"

#include "engine/ui/Widgets.h"
#include "game/inventory/ItemDragHandler.h"

namespace fc {

void InventoryDisplay::Bind(ClassBuilder<InventoryDisplay>& c) {
  c.field("inventory", &InventoryDisplay::inventory)
      .field("messagePanel", &InventoryDisplay::messagePanel)
      .field("slots", &InventoryDisplay::slots)
      .op("CloseMessagePanel", &InventoryDisplay::CloseMessagePanel)
      .op("UseSlot", &InventoryDisplay::UseSlot);
}

void InventoryDisplay::Start() {
  for (int i = 0; i < static_cast<int>(slots.size()); i++) ShowInSlot(i, nullptr);
  Inventory* shown = inventory.get();
  if (!shown) return;
  // The alive token ends the subscription with this display, since the handler holds a bare
  // pointer to it.
  shown->ItemAdded.Subscribe([this](const InventoryEventArgs& e) { ShowInSlot(e.Item->slot, e.Item); }, aliveToken());
  shown->ItemRemoved.Subscribe(
      [this](const InventoryEventArgs& e) {
        // The item's slot is already -1 here, so its picture is found by the item its drag handler
        // holds.
        for (int i = 0; i < static_cast<int>(slots.size()); i++)
          if (GameObject* s = slots[i].get())
            if (auto* drag = s->GetComponentInChildren<ItemDragHandler>(true); drag && drag->Item().get() == e.Item)
              ShowInSlot(i, nullptr);
      },
      aliveToken());
}

void InventoryDisplay::ShowInSlot(int slot, InventoryItemBase* item) {
  GameObject* s = slot >= 0 && slot < static_cast<int>(slots.size()) ? slots[slot].get() : nullptr;
  // Empty slots have their picture switched off, so the search has to include inactive children or
  // a slot could not be filled again.
  auto* drag = s ? s->GetComponentInChildren<ItemDragHandler>(true) : nullptr;
  if (!drag) return;
  drag->SetItem(item);
  GameObject& picture = drag->gameObject();
  if (auto* image = picture.GetComponent<Image>()) image->sprite = item ? item->picture : "";
  picture.SetActive(item != nullptr);
}

void InventoryDisplay::OpenMessagePanel(const InteractableItemBase& item) {
  GameObject* panel = messagePanel.get();
  if (!panel) return;
  // The words are set before the panel appears; a panel without a Text still opens.
  if (Text* label = panel->GetComponentInChildren<Text>(true)) label->text = item.interactionText;
  panel->SetActive(true);
}

void InventoryDisplay::CloseMessagePanel() {
  if (GameObject* panel = messagePanel.get()) panel->SetActive(false);
}

bool InventoryDisplay::MessagePanelOpen() const { return messagePanel && messagePanel->activeSelf(); }

void InventoryDisplay::UseSlot(int slot) {
  Inventory* shown = inventory.get();
  // A missing inventory, a slot out of range and an empty slot all end here without effect.
  if (InventoryItemBase* item = shown ? shown->ItemIn(slot) : nullptr) shown->UseItem(*item);
}

}  // namespace fc
