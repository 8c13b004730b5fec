#include "game/player/CrouchButton.h"

#include "engine/core/Engine.h"
#include "game/player/InputManager.h"

namespace fc {

FC_REGISTER(CrouchButton)
void CrouchButton::Bind(ClassBuilder<CrouchButton>& c) { c.readOnly("_InputManager", &CrouchButton::InputManager_); }

void CrouchButton::Awake() {
  if (GameObject* player = engine().FindWithTag("Player")) InputManager_ = player->GetComponent<InputManager>();
}

void CrouchButton::OnPointerDown(const PointerEvent&) {
  if (InputManager* input = InputManager_.get()) input->Crouch();
}

}  // namespace fc
