#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace fc {

FC_REGISTER(RectTransform)
void RectTransform::Bind(ClassBuilder<RectTransform>& c) {
  c.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("offset", &RectTransform::offset)
      .field("size", &RectTransform::size)
      .field("raycastTarget", &RectTransform::raycastTarget);
}

ScreenRectangle RectTransform::ScreenOf(const Engine& engine) {
  const Input* input = engine.findModule<Input>();
  Vec2 s = input ? input->screenSize : Input::kDefaultScreenSize;
  return {0, 0, s.x, s.y};
}

ScreenRectangle RectTransform::screenRect() const {
  ScreenRectangle parent;
  const RectTransform* above = nullptr;
  for (const Transform* t = transform().parent(); t && !above; t = t->parent())
    above = t->gameObject().GetComponent<RectTransform>();
  parent = above ? above->screenRect() : ScreenOf(engine());
  ScreenRectangle r;
  r.width = (anchorMax.x - anchorMin.x) * parent.width + size.x;
  r.height = (anchorMax.y - anchorMin.y) * parent.height + size.y;
  float cx = parent.x + (anchorMin.x + anchorMax.x) / 2 * parent.width + offset.x;
  float cy = parent.y + (anchorMin.y + anchorMax.y) / 2 * parent.height + offset.y;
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
