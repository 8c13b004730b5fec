// A perspective camera looking along its object's forward axis (+z). The window draws the scene
// from the active camera: the one on the player (the object tagged "Player" or one of its
// children), else the active camera of the highest depth (the first of those in the scene).
//
// Depends on engine/core.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class Camera : public Component {
  FC_COMPONENT(Camera, Component)
 public:
  float fieldOfView = 60;    // vertical, degrees, on a screen of kReferenceAspect or wider
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;  // among cameras off the player, the highest is drawn from

  // Scenes are framed for a 16:9 screen. A wider one keeps the vertical field of view and sees
  // more at the sides; a taller one keeps the reference's horizontal view (up to
  // kWidestVerticalView), so what is framed left and right stays in the picture.
  static constexpr float kReferenceAspect = 16.0f / 9.0f;
  static constexpr float kWidestVerticalView = 120;
  // The vertical field of view drawn on a screen of that width / height, in degrees.
  float VerticalFieldOfView(float aspect) const;

  // The camera the scene is drawn from, or nullptr when the scene has none.
  static Camera* Main(const Engine& engine);
  // The unit direction from the camera through a point of a screen of that size (pixels from
  // the bottom-left corner), as the picture is drawn.
  Vec3 ScreenPointToDirection(Vec2 screenPoint, Vec2 screenSize) const;
};

}  // namespace fc
