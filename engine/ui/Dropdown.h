// A list of options with one chosen (value, from 0). A click on the control chooses the next
// option (after the last, the first); every change runs onValueChanged with the new index.
//
// Depends on engine/core.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace fc {

class Dropdown : public Component {
  FC_COMPONENT(Dropdown, Component)
 public:
  int value = 0;
  std::vector<std::string> options;
  std::vector<std::string> onValueChanged;  // as Button.onClick; given the new index
  void SetValue(int v);                     // limited to the options, then as Slider.SetValue
  void SetValueWithoutNotify(int v);        // limited to the options; runs nothing
  void OnPointerClick(const PointerEvent& e) override;

 private:
  int limited(int v) const;
};

}  // namespace fc
