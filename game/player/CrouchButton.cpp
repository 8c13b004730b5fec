#include "game/player/CrouchButton.h"

#include "engine/ui/DesktopControls.h"
#include "game/player/InputManager.h"

namespace fc {

FC_REGISTER(CrouchButton)
// C presses the crouch button.
[[maybe_unused]] static const bool kKeyBound = DesktopControls::Bind("C", "CrouchButton", DesktopControls::Press::Tap);
void CrouchButton::Bind(ClassBuilder<CrouchButton>& c) { c.readOnly("_InputManager", &CrouchButton::InputManager_); }

void CrouchButton::Awake() { InputManager_ = InputManager::OfPlayer(engine()); }

void CrouchButton::OnPointerDown(const PointerEvent&) {
  if (InputManager* input = InputManager_.get()) input->Crouch();
}

}  // namespace fc
