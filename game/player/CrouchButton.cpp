/*
 * Forwards a press to the player's InputManager, looked up once in Awake. IsOn keeps no flag of
 * its own but reads the controller's IsCrouching, so a refused attempt to stand up leaves the
 * button showing on.
 */
#include "game/player/CrouchButton.h"

#include "engine/ui/DesktopControls.h"
#include "engine/ui/PointerRouter.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerController.h"

namespace fc {

// A toggle: it shows on while the player crouches.
void CrouchButton::Bind(ClassBuilder<CrouchButton>& c) { c.readOnly("_InputManager", &CrouchButton::InputManager_); }

bool CrouchButton::IsOn() const {
  const InputManager* input = InputManager_.get();
  const PlayerController* player = input ? input->GetComponent<PlayerController>() : nullptr;
  return player && player->IsCrouching;
}

void CrouchButton::Awake() { InputManager_ = InputManager::OfPlayer(engine()); }

void CrouchButton::OnPointerDown(const PointerEvent&) {
  if (InputManager* input = InputManager_.get()) input->Crouch();
}

}  // namespace fc
