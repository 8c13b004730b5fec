// A crate: interactable in place, never carried. Each interaction opens or closes its lid
// (the animator bool "open") and words the prompt for the next press.
#pragma once
#include "game/inventory/InteractableItemBase.h"

namespace fc {

class Crate : public InteractableItemBase {
  FC_COMPONENT(Crate, InteractableItemBase)
 public:
  void OnInteract() override;
  bool IsOpen() const { return mIsOpen_; }

 private:
  bool mIsOpen_ = false;
};

}  // namespace fc
