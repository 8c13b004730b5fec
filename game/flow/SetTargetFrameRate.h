// Sets the engine's target frame rate once, from the scene's value (its absolute value).
#pragma once
#include "engine/core/Component.h"

namespace fc {

class SetTargetFrameRate : public Component {
  FC_COMPONENT(SetTargetFrameRate, Component)
 public:
  int TargetFrameRate = 60;
  void Start() override;
};

}  // namespace fc
