// The inventory service's base of an item that goes into the inventory: its slot, the pose it
// takes in the hand, the turn it gets when dropped, and whether picking it up also uses it.
//
// Depends on engine/core, engine/physics, engine/render (Camera), engine/input.
#pragma once
#include "game/inventory/InteractableItemBase.h"

namespace fc {

class InventoryItemBase : public InteractableItemBase {
  FC_COMPONENT(InventoryItemBase, InteractableItemBase)
 public:
  int slot = -1;        // the inventory slot holding it; -1 while out of the inventory
  Vec3 pickPosition;    // relative to its parent (the hand) once used
  Vec3 pickRotation;    // Euler degrees, likewise
  Vec3 dropRotation;    // Euler degrees of its turn in the world once dropped
  bool useAfterPickup = false;

  // By default takes the pick pose relative to its parent.
  virtual void OnUse();
  // Back into the world, on the ground under that screen point (the sky: 2 units ahead of the
  // camera), free of colliders: a blocked spot gives way toward the camera.
  virtual void OnDrop(Vec2 screenPoint);
  // By default loses its physics body and hides.
  virtual void OnPickup();

 private:
  void OnDropAtPointer();  // OnDrop at the pointer of this frame, for a bound control
};

}  // namespace fc
