/*
 * Passes presses to the player's InputManager and reads the crouch state back from the
 * PlayerController on the same object, so the button stores no toggle of its own. Static
 * initialisers register it as pressable and bind its key.
 */
#include "game/player/CrouchButton.h"

#include "engine/ui/DesktopControls.h"
#include "engine/ui/PointerRouter.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerController.h"

namespace fc {

FC_REGISTER(CrouchButton)
// A toggle: it shows on while the player crouches.
[[maybe_unused]] static const bool kPressable = PointerRouter::AddPressable<CrouchButton>(
    [](const Component& c) { return static_cast<const CrouchButton&>(c).IsOn(); });
// C presses the crouch button.
[[maybe_unused]] static const bool kKeyBound = DesktopControls::Bind("C", "CrouchButton", DesktopControls::Press::Tap);
void CrouchButton::Bind(ClassBuilder<CrouchButton>& c) { c.readOnly("_InputManager", &CrouchButton::InputManager_); }

bool CrouchButton::IsOn() const {
  const InputManager* input = InputManager_.get();
  // Asking the controller keeps the display right when something else changes the crouch; with no
  // player it shows off.
  const PlayerController* player = input ? input->GetComponent<PlayerController>() : nullptr;
  return player && player->IsCrouching;
}

void CrouchButton::Awake() { InputManager_ = InputManager::OfPlayer(engine()); }

void CrouchButton::OnPointerDown(const PointerEvent&) {
  if (InputManager* input = InputManager_.get()) input->Crouch();
}

}  // namespace fc
