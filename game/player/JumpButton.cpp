/*
 * Finds the player's InputManager once in Awake and forwards each press to its Jump; without one,
 * a press does nothing.
 */
#include "game/player/JumpButton.h"

#include "engine/ui/DesktopControls.h"
#include "engine/ui/PointerRouter.h"
#include "game/player/InputManager.h"

namespace fc {

void JumpButton::Bind(ClassBuilder<JumpButton>& c) { c.readOnly("_InputManager", &JumpButton::InputManager_); }

void JumpButton::Awake() { InputManager_ = InputManager::OfPlayer(engine()); }

void JumpButton::OnPointerDown(const PointerEvent&) {
  if (InputManager* input = InputManager_.get()) input->Jump();
}

}  // namespace fc
