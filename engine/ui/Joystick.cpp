/*
 * Turns a pointer's position into an axis pair kept until the next event; press and drag set it,
 * release returns it to zero.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"

namespace fc {

void Joystick::Bind(ClassBuilder<Joystick>& c) {
  c.field("deadZone", &Joystick::deadZone)
      .field("handleRange", &Joystick::handleRange)
      .property("Horizontal", &Joystick::Horizontal)
      .property("Vertical", &Joystick::Vertical);
}

// Limits each axis alone, so (1, 1) passes; setFromPointer keeps to the unit circle itself.
void Joystick::SetValue(float x, float y) {
  horizontal_ = std::clamp(x, -1.0f, 1.0f);
  vertical_ = std::clamp(y, -1.0f, 1.0f);
}

void Joystick::setFromPointer(Vec2 p) {
  const RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return;
  ScreenRectangle r = rect->screenRect();
  // Travel is the distance for a full push: a 200 wide control with handleRange 0.5 gives 50, so a
  // pointer 25 right of centre reads 0.5.
  Vec2 travel{r.width / 2 * handleRange, r.height / 2 * handleRange};
  if (travel.x <= 0 || travel.y <= 0) return;
  Vec2 d = p - r.center();
  Vec2 v{d.x / travel.x, d.y / travel.y};
  float length = v.length();
  if (length <= deadZone) {
    v = {};
  } else if (length > 1) {
    v = v * (1 / length);
  }
  SetValue(v.x, v.y);
}

void Joystick::OnPointerDown(const PointerEvent& e) { setFromPointer(e.position); }
void Joystick::OnDrag(const PointerEvent& e) { setFromPointer(e.position); }
void Joystick::OnPointerUp(const PointerEvent&) { SetValue(0, 0); }

}  // namespace fc
