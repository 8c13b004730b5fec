/*
 * Tells a drag from a click on a slot picture by dragged_, which a press clears and a drag sets. A
 * release after a drag offers the picture to the nearest ItemDropHandler; a click without one uses
 * the item through the InventoryDisplay's inventory.
 */
#include "game/inventory/ItemDragHandler.h"

#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "game/inventory/InventoryDisplay.h"
#include "game/inventory/ItemDropHandler.h"

namespace fc {

void ItemDragHandler::Bind(ClassBuilder<ItemDragHandler>& c) {
  c.property("Item", &ItemDragHandler::Item, &ItemDragHandler::SetItem);
}

void ItemDragHandler::OnPointerDown(const PointerEvent&) { dragged_ = false; }

void ItemDragHandler::OnDrag(const PointerEvent& e) {
  dragged_ = true;
  if (auto* rect = GetComponent<RectTransform>()) {
    const Vec2 at = rect->screenRect().center();
    // Adds the gap from the picture's centre to the pointer: centre x 100 and pointer x 130 add
    // 30.
    rect->offset = rect->offset + Vec3{e.position.x - at.x, e.position.y - at.y, 0};
  }
}

void ItemDragHandler::OnPointerUp(const PointerEvent& e) {
  // dragged_ stays set, so a click arriving after this release is still refused.
  if (dragged_)
    if (auto* drop = gameObject().GetComponentInParent<ItemDropHandler>()) drop->OnDropped(gameObject(), e.position);
  if (auto* rect = GetComponent<RectTransform>()) rect->offset = Vec3{};  // back in its slot
}

void ItemDragHandler::OnPointerClick(const PointerEvent&) {
  if (dragged_ || !Item_) return;
  if (auto* display = gameObject().GetComponentInParent<InventoryDisplay>())
    if (Inventory* shown = display->inventory.get()) shown->UseItem(*Item_.get());
}

}  // namespace fc
