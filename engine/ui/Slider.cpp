/*
 * Turns a pointer's horizontal place into a value. Down and Drag both pass through setFromPointer
 * to SetValue, which limits the value before ChangeValue gets it with the bindings.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/ui/Bindings.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"

namespace fc {

void Slider::Bind(ClassBuilder<Slider>& c) {
  c.field("value", &Slider::value)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("onValueChanged", &Slider::onValueChanged)
      .check("onValueChanged", &Slider::onValueChanged, CheckBindings)
      .op("SetValue", &Slider::SetValue);
}

// std::clamp needs its low bound first, so the ends are sorted and minValue may exceed maxValue.
float Slider::limited(float v) const { return std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue)); }

void Slider::SetValue(float v) { ChangeValue(engine(), value, limited(v), onValueChanged); }
void Slider::SetValueWithoutNotify(float v) { value = limited(v); }

void Slider::setFromPointer(Vec2 p) {
  const RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return;
  ScreenRectangle r = rect->screenRect();
  float t = r.width > 0 ? Clamp01((p.x - r.x) / r.width) : 0;
  // With minValue 10 and maxValue 0, a quarter of the way gives 10 - 10 * 0.25 = 7.5. A rectangle
  // without width gives minValue.
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEvent& e) { setFromPointer(e.position); }
void Slider::OnDrag(const PointerEvent& e) { setFromPointer(e.position); }

}  // namespace fc
