// A clickable control: a click runs its onClick bindings, while it is interactable.
//
// Depends on engine/core.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace fc {

class Button : public Component {
  FC_COMPONENT(Button, Component)
 public:
  std::vector<std::string> onClick;  // "path:Component.Operation[:argument]", see Bindings.h
  bool interactable = true;
  void OnPointerClick(const PointerEvent& e) override;
  void Click();  // as a click: runs onClick unless not interactable
};

}  // namespace fc
