// A picture (a sprite by name, from assets/) or a plain colour, filled from the left by
// fillAmount (0..1), as bars and meters use it.
//
// Depends on engine/core.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace fc {

class Image : public Component {
  FC_COMPONENT(Image, Component)
 public:
  float fillAmount = 1;
  std::string sprite;
  Color color{1, 1, 1, 1};
  // fillAmount limited to 0..1, as it is drawn.
  float fill() const { return Clamp01(fillAmount); }
};

}  // namespace fc
