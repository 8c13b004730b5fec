#include "game/player/JumpButton.h"

#include "engine/ui/DesktopControls.h"
#include "engine/ui/PointerRouter.h"
#include "game/player/InputManager.h"

namespace fc {

FC_REGISTER(JumpButton)
[[maybe_unused]] static const bool kPressable = PointerRouter::AddPressable<JumpButton>();
// Space presses the jump button in a desktop window or an input script.
[[maybe_unused]] static const bool kKeyBound = DesktopControls::Bind("Space", "JumpButton", DesktopControls::Press::Tap);
void JumpButton::Bind(ClassBuilder<JumpButton>& c) { c.readOnly("_InputManager", &JumpButton::InputManager_); }

void JumpButton::Awake() { InputManager_ = InputManager::OfPlayer(engine()); }

void JumpButton::OnPointerDown(const PointerEvent&) {
  if (InputManager* input = InputManager_.get()) input->Jump();
}

}  // namespace fc
