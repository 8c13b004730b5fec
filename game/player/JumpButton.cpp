#include "game/player/JumpButton.h"

#include "game/player/InputManager.h"

namespace fc {

FC_REGISTER(JumpButton)
void JumpButton::Bind(ClassBuilder<JumpButton>& c) { c.readOnly("_InputManager", &JumpButton::InputManager_); }

void JumpButton::Awake() { InputManager_ = InputManager::OfPlayer(engine()); }

void JumpButton::OnPointerDown(const PointerEvent&) {
  if (InputManager* input = InputManager_.get()) input->Jump();
}

}  // namespace fc
