// The root of a group of controls. Controls of a canvas with a higher sortOrder lie on top.
//
// Depends on engine/core.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class Canvas : public Component {
  FC_COMPONENT(Canvas, Component)
 public:
  int sortOrder = 0;
};

}  // namespace fc
