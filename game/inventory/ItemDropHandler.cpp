/*
 * Decides by the release point whether a dragged picture's item leaves the inventory, reading the
 * item from the picture's ItemDragHandler.
 */
#include "game/inventory/ItemDropHandler.h"

#include "engine/ui/RectTransform.h"
#include "game/inventory/ItemDragHandler.h"

namespace fc {

void ItemDropHandler::Bind(ClassBuilder<ItemDropHandler>& c) { c.field("_Inventory", &ItemDropHandler::Inventory_); }

void ItemDropHandler::OnDropped(GameObject& dragged, Vec2 screenPoint) {
  // Without a RectTransform no point counts as inside, so the drop goes ahead.
  if (const auto* rect = GetComponent<RectTransform>(); rect && rect->Contains(screenPoint)) return;
  const auto* drag = dragged.GetComponent<ItemDragHandler>();
  InventoryItemBase* item = drag ? drag->Item().get() : nullptr;
  if (!item) return;
  if (Inventory* inventory = Inventory_.get()) inventory->RemoveItem(*item);
  item->OnDrop(screenPoint);
}

}  // namespace fc
