/*
 * Finds one child's centre by measuring the whole row again on each call, so nothing is cached
 * when children change.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace fc {

void HorizontalLayoutGroup::Bind(ClassBuilder<HorizontalLayoutGroup>& c) {
  c.field("spacing", &HorizontalLayoutGroup::spacing);
}

float HorizontalLayoutGroup::ChildCentreX(const RectTransform& child, const ScreenRectangle& row, float scale) const {
  // Widths of the shown children, and where `child` starts among them.
  float total = 0, before = 0, own = 0;
  int shown = 0;
  for (const Transform* t : transform().children()) {
    const GameObject& o = t->gameObject();
    const RectTransform* rt = o.GetComponent<RectTransform>();
    if (!rt || !o.activeSelf()) continue;
    const float width = rt->WidthIn(row.width, scale);
    if (shown++ > 0) total += spacing * scale;
    if (rt == &child) {
      before = total;
      own = width;
    }
    total += width;
  }
  // A row 300 wide at x 0, with two children of 100 spaced 20 at scale 1: total is 220, and the
  // second's centre is 40 + 120 + 50 = 210.
  return row.x + (row.width - total) / 2 + before + own / 2;
}

}  // namespace fc
