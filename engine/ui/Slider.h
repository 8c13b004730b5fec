// A value between minValue and maxValue. Pressing or dragging the control sets the value from
// the pointer's horizontal place in its rectangle; every change runs onValueChanged.
//
// Depends on engine/core.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace fc {

class Slider : public Component {
  FC_COMPONENT(Slider, Component)
 public:
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  std::vector<std::string> onValueChanged;  // as Button.onClick; given the new value
  void SetValue(float v);                   // clamps, then runs onValueChanged when it changed
  void SetValueWithoutNotify(float v);      // clamps; shows a value kept elsewhere, runs nothing
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

 private:
  float limited(float v) const;
  void setFromPointer(Vec2 p);
};

}  // namespace fc
