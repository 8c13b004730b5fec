// A flat coloured quad, 1 x 1 at scale 1, lying in the object's own x-y plane (so it faces
// along the object's forward axis), drawn unlit and from both sides.
//
// Depends on engine/core, engine/scene (WorldBounds).
#pragma once
#include "engine/core/Component.h"
#include "engine/scene/WorldBounds.h"

namespace fc {

class SpriteRenderer : public Component {
  FC_COMPONENT(SpriteRenderer, Component)
 public:
  Color color{1, 1, 1, 1};

  // Kept by the drawing backend (WorldBounds.h).
  WorldBounds worldBounds;
};

}  // namespace fc
