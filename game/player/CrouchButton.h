// The on-screen crouch button: a press asks the player's InputManager to crouch (or stand up).
// Releasing it does nothing. It is a toggle: on while the player crouches.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class InputManager;

class CrouchButton : public Component {
  FC_COMPONENT(CrouchButton, Component)
 public:
  void Awake() override;
  void OnPointerDown(const PointerEvent& e) override;
  bool IsOn() const;

 private:
  Ref<InputManager> InputManager_;  // on the object tagged "Player"
};

}  // namespace fc
