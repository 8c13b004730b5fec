// A directional light shining along its object's forward axis. The first active one replaces the
// scene's render settings (lightDirection, lightColor); without one the settings light the scene.
//
// Depends on engine/core.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class Light : public Component {
  FC_COMPONENT(Light, Component)
 public:
  Color color{1, 0.96f, 0.9f, 1};
  float intensity = 1;
};

}  // namespace fc
