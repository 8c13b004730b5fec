// What a frame of the scene is drawn with, worked out the same for every backend (and for the
// benchmark's draw lists): the active camera's view and projection on a screen of a size, the
// light (the first active Light, else the render settings) and the fog's range.
//
// Depends on engine/core, engine/scene (Camera, Light, Mat4).
#pragma once
#include "engine/core/Engine.h"
#include "engine/scene/Mat4.h"

namespace fc {

struct SceneView {
  Mat4 viewProjection;
  Vec3 cameraPosition, cameraForward;
  float verticalFieldOfView = 60;  // degrees, as drawn on this screen (Camera::VerticalFieldOfView)
  Vec3 lightDirection;             // the way the light travels, normalised
  Color lightColor;                // times its intensity
  float ambient = 1;
  Color sky;
  float fogStart = 0, fogEnd = 0;  // distances from the camera

  // False when the scene has no camera or the screen no pixels.
  static bool Of(Engine& engine, int width, int height, SceneView& out);
};

}  // namespace fc
