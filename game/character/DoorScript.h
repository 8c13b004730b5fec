// A door or a car hood that opens and closes through its animation. It starts closed whatever
// its pose in the scene; the state lives only here and is not saved.
#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace fc {

class DoorScript : public Component {
  FC_COMPONENT(DoorScript, Component)
 public:
  Ref<Animator> anim;  // the first on this object or an ancestor; none: the state still toggles

  void Start() override;
  // Fires "close" when taken to be open, else "open".
  void OpenClose();
  bool IsOpen() const { return isOpen; }

 private:
  bool isOpen = false;
};

}  // namespace fc
