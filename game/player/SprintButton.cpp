/*
 * Turns pointer events on a control into the SprintButtonPressed flag of the player's
 * InputManager, which Awake looks up and the other methods share. While that reference is empty,
 * presses do nothing and IsOn reports false.
 */
#include "game/player/SprintButton.h"

#include "engine/ui/Joystick.h"
#include "engine/ui/PointerRouter.h"
#include "game/player/InputManager.h"

namespace fc {

// On while its latch holds the joystick reading.
void SprintButton::Bind(ClassBuilder<SprintButton>& c) { c.readOnly("_InputManager", &SprintButton::InputManager_); }

bool SprintButton::IsOn() const {
  const InputManager* input = InputManager_.get();
  return input && input->SprintButtonPressed;
}

void SprintButton::Awake() { InputManager_ = InputManager::OfPlayer(engine()); }

void SprintButton::OnPointerDown(const PointerEvent&) {
  InputManager* input = InputManager_.get();
  if (!input) return;
  const Joystick* joystick = input->Joystick.get();
  // With no joystick both values count as 0, so the press forces full forward.
  float x = joystick ? joystick->Horizontal() : 0, y = joystick ? joystick->Vertical() : 0;
  if (x == 0 && y == 0) input->SetJoyY(1);  // full forward; the horizontal value stays
  input->SprintButtonPressed = true;
}

void SprintButton::OnPointerExit(const PointerEvent&) {
  if (InputManager* input = InputManager_.get()) input->SprintButtonPressed = false;
}

}  // namespace fc
