/*
 * Registers the item's four fields and its OnInteract operation by name, and supplies the default
 * interaction animation.
 */
#include "game/inventory/InteractableItemBase.h"

namespace fc {

void InteractableItemBase::Bind(ClassBuilder<InteractableItemBase>& c) {
  c.field("itemName", &InteractableItemBase::itemName)
      .field("picture", &InteractableItemBase::picture)
      .field("interactionText", &InteractableItemBase::interactionText)
      .field("itemType", &InteractableItemBase::itemType)
      .op("OnInteract", &InteractableItemBase::OnInteract);
}

// Sent whatever the itemType; an item overrides this to play another.
void InteractableItemBase::OnInteractAnimation(Animator& animator) { animator.SetTrigger("tr_pickup"); }

}  // namespace fc
