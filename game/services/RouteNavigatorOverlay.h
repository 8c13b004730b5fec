// What the route navigator puts on screen while it navigates: its route as a strip lying on
// the road, seen through the scene's camera, and at the top of the screen an arrow pointing the
// way from the car with the distance left. It lies under the on-screen controls and panels, and
// takes no pointer.
//
// Depends on engine/core, engine/render, game/services (RouteNavigator).
#pragma once
#include "engine/core/Engine.h"
#include "engine/render/Overlay.h"

namespace fc {

class RouteNavigatorOverlay : public DrawingOverlay {
 public:
  explicit RouteNavigatorOverlay(Engine& engine) : engine_(engine) {}
  void Draw(Painter& painter, Font& font, Vec2 screenSize) const override;
  bool underControls() const override { return true; }

  // The way to go seen from the camera: degrees to the right of straight ahead (-180..180),
  // towards the first point of the route further than a car's length from its start.
  static float ArrowAngle(const std::vector<Vec3>& route, Vec3 cameraForward);

 private:
  Engine& engine_;
};

}  // namespace fc
