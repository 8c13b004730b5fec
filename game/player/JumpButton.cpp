#include "game/player/JumpButton.h"

#include "engine/core/Engine.h"
#include "game/player/InputManager.h"

namespace fc {

FC_REGISTER(JumpButton)
void JumpButton::Bind(ClassBuilder<JumpButton>& c) { c.readOnly("_InputManager", &JumpButton::InputManager_); }

void JumpButton::Awake() {
  if (GameObject* player = engine().FindWithTag("Player")) InputManager_ = player->GetComponent<InputManager>();
}

void JumpButton::OnPointerDown(const PointerEvent&) {
  if (InputManager* input = InputManager_.get()) input->Jump();
}

}  // namespace fc
