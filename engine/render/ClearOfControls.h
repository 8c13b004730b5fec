// Where an overlay that only draws (a pin over a goal, the navigator's arrow) may put a mark so
// that it covers no control: a mark that meets one of the shown controls' rectangles
// (PointerRouter::ShownControls) slides along a line, the least distance either way, to the
// first place that is clear and on the screen.
//
// Depends on engine/core, engine/ui (ScreenRectangle), engine/render (Rect2).
#pragma once
#include <vector>

#include "engine/render/Painter.h"
#include "engine/ui/RectTransform.h"

namespace fc {

// The rectangle overlaps one of the controls (edges that only touch do not).
bool MeetsAny(const Rect2& r, const std::vector<ScreenRectangle>& controls);

// Moves r by whole steps of `step`, nearest first (0, +1, -1, +2, -2, ...), to the first place
// that lies on a screen of that size and meets no control. False, r unchanged, when none does.
bool SlideClear(Rect2& r, const std::vector<ScreenRectangle>& controls, Vec2 screen, Vec2 step);

}  // namespace fc
