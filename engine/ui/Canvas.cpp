/*
 * Turns a screen size into the scale for a canvas's controls. ScaleFactor first has ReferenceFor
 * turn the reference to the screen's orientation, then combines the two side ratios by mode; sizes
 * of zero or less give 1, so nothing divides by them.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fc {

void Canvas::Bind(ClassBuilder<Canvas>& c) {
  c.field("sortOrder", &Canvas::sortOrder)
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("screenMatchMode", &Canvas::screenMatchMode)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .check("screenMatchMode", &Canvas::checkMode)
      .check("referenceResolution", &Canvas::checkReference);
}

std::string Canvas::checkMode() const {
  for (const char* known : {"Expand", "Shrink", "MatchWidthOrHeight", "ConstantPixelSize"})
    if (screenMatchMode == known) return "";
  return "expected \"Expand\", \"Shrink\", \"MatchWidthOrHeight\" or \"ConstantPixelSize\"";
}

std::string Canvas::checkReference() const {
  return referenceResolution.x > 0 && referenceResolution.y > 0 ? "" : "expected a width and height above 0";
}

float Canvas::ScaleFactor(Vec2 screen) const {
  if (screenMatchMode == "ConstantPixelSize" || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  if (screen.x <= 0 || screen.y <= 0) return 1;
  const Vec2 reference = ReferenceFor(screen, {referenceResolution.x, referenceResolution.y});
  const float byWidth = screen.x / reference.x;
  const float byHeight = screen.y / reference.y;
  if (screenMatchMode == "Expand") return std::min(byWidth, byHeight);
  if (screenMatchMode == "Shrink") return std::max(byWidth, byHeight);
  // A blend in log space, so that halving one side and doubling the other meet at 1.
  const float t = Clamp01(matchWidthOrHeight);
  // Any mode not matched above ends here. With ratios 4 and 1 and t = 0.5 this gives 2^(2 * 0.5 +
  // 0 * 0.5) = 2, where a plain average would give 2.5.
  return std::exp2(std::log2(byWidth) * (1 - t) + std::log2(byHeight) * t);
}

Vec2 Canvas::ReferenceFor(Vec2 screen, Vec2 reference) {
  // A square counts as landscape on either side: a 1000 x 1000 screen keeps 1280 x 720 and turns
  // 720 x 1280.
  if ((screen.y > screen.x) != (reference.y > reference.x)) std::swap(reference.x, reference.y);
  return reference;
}

float Canvas::DefaultScaleFactor(Vec2 screen) {
  static const Canvas defaults;
  return defaults.ScaleFactor(screen);
}

}  // namespace fc
