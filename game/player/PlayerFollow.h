// A camera that follows a target object at a fixed offset, eased there each frame after all
// frame updates, orbiting it with the mouse (while the middle button is held, if so set).
#pragma once
#include "engine/core/Component.h"

namespace fc {

class PlayerFollow : public Component {
  FC_COMPONENT(PlayerFollow, Component)
 public:
  // Tunables: set by the scene.
  Ref<GameObject> PlayerTransform;  // the followed target
  float SmoothFactor = 0.5f;        // 0.01..1: share of the way covered each frame
  bool LookAtPlayer = false;
  bool RotateAroundPlayer = true;
  bool RotateMiddleMouseButton = true;
  float RotationsSpeed = 5;    // degrees per unit of mouse axis
  float CameraPitchMin = 1.5f;  // lowest height of the offset above the target
  float CameraPitchMax = 6.5f;  // highest

  bool IsRotateActive() const;

  void Start() override;
  void LateUpdate() override;

 private:
  Vec3 cameraOffset_;  // camera position minus target position
};

}  // namespace fc
