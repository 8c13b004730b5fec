// The on-screen sprint button latches the joystick reading while it is held: pressed with the
// joystick at rest it first forces full forward; the pointer leaving the control (on a touch
// screen, the finger lifting) lets the joystick be read again.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class InputManager;

class SprintButton : public Component {
  FC_COMPONENT(SprintButton, Component)
 public:
  void Awake() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;
  bool IsOn() const;  // the latch holds

 private:
  Ref<InputManager> InputManager_;  // on the object tagged "Player"
};

}  // namespace fc
