// A text label, drawn in its RectTransform's rectangle.
//
// Depends on engine/core.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace fc {

class Text : public Component {
  FC_COMPONENT(Text, Component)
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  float fontSize = 24;
};

}  // namespace fc
