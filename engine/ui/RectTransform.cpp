/*
 * Works out a control's pixel rectangle by recursing through the ancestors that have one, up to
 * the whole screen. Nothing is cached, so a changed anchor, size or canvas shows at the next call,
 * and each call costs the full walk.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"

namespace fc {

void RectTransform::Bind(ClassBuilder<RectTransform>& c) {
  c.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("offset", &RectTransform::offset)
      .field("size", &RectTransform::size)
      .field("raycastTarget", &RectTransform::raycastTarget)
      .property("screenRect", &RectTransform::screenRect);
}

ScreenRectangle RectTransform::ScreenOf(const Engine& engine) {
  const Input* input = engine.findModule<Input>();
  Vec2 s = input ? input->screenSize : Input::kDefaultScreenSize;
  return {0, 0, s.x, s.y};
}

// Starts at the object itself, so a canvas scales its own rectangle too. Disabled canvases are
// passed over.
float RectTransform::scaleFactor() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (const Canvas* canvas = t->gameObject().GetComponent<Canvas>(); canvas && canvas->enabled()) {
      const ScreenRectangle screen = ScreenOf(engine());
      return canvas->ScaleFactor({screen.width, screen.height});
    }
  return 1;
}

ScreenRectangle RectTransform::screenRect() const {
  ScreenRectangle parent;
  const RectTransform* above = nullptr;
  // Ancestors without a rectangle are skipped.
  for (const Transform* t = transform().parent(); t && !above; t = t->parent())
    above = t->gameObject().GetComponent<RectTransform>();
  parent = above ? above->screenRect() : ScreenOf(engine());
  const float scale = scaleFactor();
  ScreenRectangle r;
  // In a parent 800 wide, anchors 0 to 1 with size.x -20 at scale 2 give 800 - 40 = 760. With
  // offset.x 0 and no row, that leaves a margin of 20 on each side.
  r.width = WidthIn(parent.width, scale);
  r.height = (anchorMax.y - anchorMin.y) * parent.height + size.y * scale;
  // A row places its own children only.
  const HorizontalLayoutGroup* row =
      above && transform().parent() == &above->transform() ? above->GetComponent<HorizontalLayoutGroup>() : nullptr;
  float cx = row && row->enabled() ? row->ChildCentreX(*this, parent, scale)
                                   : parent.x + (anchorMin.x + anchorMax.x) / 2 * parent.width + offset.x * scale;
  // A row decides only the horizontal centre; the vertical one comes from the anchors either way.
  float cy = parent.y + (anchorMin.y + anchorMax.y) / 2 * parent.height + offset.y * scale;
  r.x = cx - r.width / 2;
  r.y = cy - r.height / 2;
  return r;
}

void RectTransform::ScreenRect(float& x, float& y, float& w, float& h) const {
  ScreenRectangle r = screenRect();
  x = r.x;
  y = r.y;
  w = r.width;
  h = r.height;
}

}  // namespace fc
