// A panel that controls open and close: its operations show or hide its own object, so a
// button can bind to them ("Canvas/Options:Panel.Show") while the panel is hidden.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class Panel : public Component {
  FC_COMPONENT(Panel, Component)
 public:
  void Show();
  void Hide();
  void Toggle();
};

}  // namespace fc
