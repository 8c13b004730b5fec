// The inventory service's base of everything the survival character can interact with: what it
// is called and shows, the prompt of the message panel, its kind, and the three operations an
// item may override.
//
// Depends on engine/core, engine/anim, engine/physics.
#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/physics/Colliders.h"

namespace fc {

class InteractableItemBase : public Component {
  FC_COMPONENT(InteractableItemBase, Component)
 public:
  enum ItemType { Default = 0, Consumable = 1, Weapon = 2 };

  std::string itemName;
  std::string picture;  // the sprite the inventory's slot shows
  std::string interactionText = "Press F to pickup the item";
  int itemType = Default;

  // The character's animation of the interaction: by default the trigger "tr_pickup".
  virtual void OnInteractAnimation(Animator& animator);
  virtual void OnInteract() {}
  // Whether the character touching the item with that collider may interact with it.
  virtual bool CanInteract(Collider& /*other*/) { return true; }
};

}  // namespace fc
