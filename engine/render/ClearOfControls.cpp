/*
 * Tests a screen rectangle against the controls, and slides it to the nearest clear place along a
 * given step, trying both directions.
 */
#include "engine/render/ClearOfControls.h"

#include <algorithm>
#include <cmath>

namespace fc {

bool MeetsAny(const Rect2& r, const std::vector<ScreenRectangle>& controls) {
  // An overlap of up to half a unit per axis counts as touching, not meeting.
  constexpr float kTouching = 0.5f;
  for (const ScreenRectangle& c : controls)
    if (r.x + kTouching < c.x + c.width && c.x + kTouching < r.x + r.w && r.y + kTouching < c.y + c.height &&
        c.y + kTouching < r.y + r.h)
      return true;
  return false;
}

bool SlideClear(Rect2& r, const std::vector<ScreenRectangle>& controls, Vec2 screen, Vec2 step) {
  const float stepLength = std::hypot(step.x, step.y);
  if (stepLength <= 0) return !MeetsAny(r, controls);
  auto onScreen = [&](const Rect2& q) { return q.x >= 0 && q.y >= 0 && q.x + q.w <= screen.x && q.y + q.h <= screen.y; };
  // Enough steps to cross the longer screen side: 1280 by 720 with a step of 100 gives 13.
  const int reach = static_cast<int>(std::ceil(std::max(screen.x, screen.y) / stepLength));
  for (int k = 0; k <= reach; k++)
    for (int side : {1, -1}) {
      if (k == 0 && side < 0) continue;
      const Rect2 q{r.x + step.x * k * side, r.y + step.y * k * side, r.w, r.h};
      if (onScreen(q) && !MeetsAny(q, controls)) {
        r = q;
        return true;
      }
    }
  // Nowhere was clear, and r is left as it was.
  return false;
}

}  // namespace fc
