// An animation event: each time the animator on this object enters `state`, runs `operation`
// ("Component.Operation") on `target` (this object when none), as a clip's event would. The
// survival character's pick-up animation finishes the pick-up this way.
//
// Depends on engine/core.
#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace fc {

class StateEvent : public Component {
  FC_COMPONENT(StateEvent, Component)
 public:
  std::string state;  // "PickUp", or a full path "Base Layer.PickUp"
  Ref<GameObject> target;
  std::string operation;

  void LateUpdate() override;

 private:
  int last_ = 0;  // the state seen last frame
};

}  // namespace fc
