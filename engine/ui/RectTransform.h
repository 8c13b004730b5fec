// A control's place on screen: a rectangle in pixels from the bottom-left corner of the screen,
// laid out in the rectangle of the nearest ancestor that has one (the screen for the top one).
//   width  = (anchorMax.x - anchorMin.x) * parent width + size.x * scale
//   centre = parent left + (anchorMin.x + anchorMax.x) / 2 * parent width + offset.x * scale
// and the same for y, where scale is the nearest Canvas's ScaleFactor for the screen (1 outside
// a canvas): sizes and offsets are in the canvas's reference pixels. Only x and y of the vectors
// are used.
//
// Depends on engine/core, engine/input.
#pragma once
#include "engine/core/Component.h"

namespace fc {

struct ScreenRectangle {
  float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner, size
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Component {
  FC_COMPONENT(RectTransform, Component)
 public:
  Vec3 anchorMin{0.5f, 0.5f, 0};
  Vec3 anchorMax{0.5f, 0.5f, 0};
  Vec3 offset;             // centre offset from the anchor point, pixels
  Vec3 size{100, 100, 0};  // width and height in pixels, added to the anchored span
  bool raycastTarget = true;  // false: pointers pass through it

  // Laid out in the parent's rectangle, or placed by the parent's HorizontalLayoutGroup.
  ScreenRectangle screenRect() const;
  // The width in a parent that many pixels wide, at that scale.
  float WidthIn(float parentWidth, float scale) const { return (anchorMax.x - anchorMin.x) * parentWidth + size.x * scale; }
  // Screen pixels per layout pixel: the nearest Canvas's scale factor, else 1.
  float scaleFactor() const;
  void ScreenRect(float& x, float& y, float& w, float& h) const;
  bool Contains(Vec2 screenPoint) const { return screenRect().Contains(screenPoint); }
  // The rectangle a top-level control is laid out in: the whole screen.
  static ScreenRectangle ScreenOf(const Engine& engine);
};

// Reported as [x, y, width, height].
template <>
struct FieldCodec<ScreenRectangle> {
  static Json write(const ScreenRectangle& r) {
    return Json::array({FloatForJson(r.x), FloatForJson(r.y), FloatForJson(r.width), FloatForJson(r.height)});
  }
};

}  // namespace fc
