// A row of controls: the active children of its object that have a RectTransform are placed
// side by side in sibling order, `spacing` apart, the row centred in its own rectangle; their
// own offset.x is not used (offset.y, the anchors' y and their sizes are). A child that hides
// leaves no gap: the rest close up and the row centres again.
//
// Depends on engine/core, engine/ui (RectTransform).
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace fc {

class HorizontalLayoutGroup : public Component {
  FC_COMPONENT(HorizontalLayoutGroup, Component)
 public:
  float spacing = 0;  // between neighbours, in the canvas's reference pixels

  // The centre x of `child`'s rectangle, in screen pixels, the row laid out in `row` (this
  // object's rectangle) at `scale` screen pixels per reference pixel.
  float ChildCentreX(const RectTransform& child, const ScreenRectangle& row, float scale) const;
};

}  // namespace fc
