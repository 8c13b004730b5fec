#include "game/services/DrivingButton.h"

#include "engine/input/Input.h"
#include "engine/ui/PointerRouter.h"

namespace fc {

// On while held: a finger that slid off a pedal still drives it.
void DrivingButton::Bind(ClassBuilder<DrivingButton>& c) {
  c.field("axis", &DrivingButton::axis);
  c.field("value", &DrivingButton::value);
  c.readOnly("held", &DrivingButton::held_);
}

void DrivingButton::OnPointerDown(const PointerEvent&) { Hold(true); }
void DrivingButton::OnPointerUp(const PointerEvent&) { Hold(false); }
void DrivingButton::OnDisable() { Hold(false); }

void DrivingButton::Hold(bool held) {
  if (held == held_) return;
  held_ = held;
  float sum = 0;
  for (DrivingButton* b : engine().FindObjectsOfType<DrivingButton>())
    if (b->held_ && b->axis == axis) sum += b->value;
  // The scene names the axis; one the game does not have is read by nothing.
  if (const std::optional<Axis> named = AxisFromName(axis)) Input::Of(engine()).SetAxis(*named, sum);
}

}  // namespace fc
