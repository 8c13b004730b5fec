// The on-screen jump button: a press asks the player's InputManager to jump.
// Releasing it does nothing.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class InputManager;

class JumpButton : public Component {
  FC_COMPONENT(JumpButton, Component)
 public:
  void Awake() override;
  void OnPointerDown(const PointerEvent& e) override;

 private:
  Ref<InputManager> InputManager_;  // on the object tagged "Player"
};

}  // namespace fc
