// What the route navigator puts on screen while it navigates: its route as a strip lying on
// the road, seen through the scene's camera, and at the top of the screen an arrow pointing the
// way from the car with the distance left beside it. It lies under the on-screen controls and
// panels, and the arrow keeps clear of them (slid along the top to the nearest clear place, or
// left out); it takes no pointer.
//
// Depends on engine/core, engine/render, engine/ui, game/services (RouteNavigator).
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Overlay.h"
#include "engine/render/Painter.h"
#include "engine/ui/RectTransform.h"

namespace fc {

class RouteNavigatorOverlay : public DrawingOverlay {
 public:
  explicit RouteNavigatorOverlay(Engine& engine) : engine_(engine) {}
  void Draw(Painter& painter, Font& font, Vec2 screenSize) const override;
  bool underControls() const override { return true; }

  // The way to go for a player at `from` looking along `cameraForward`: degrees to the right of
  // straight ahead (-180..180), towards the first point of the route, from the one nearest the
  // player on, that is further than a car's length away. At the wheel the player is the car, the
  // route's start; on foot, where the walker stands (the route still starts at the car).
  static float ArrowAngle(const std::vector<Vec3>& route, Vec3 from, Vec3 cameraForward);

  // Where the arrow goes on a screen of that size: its centre and size (growing with the
  // screen as the controls do), the rectangle of the distance beside it, and the whole of both.
  struct ArrowPlace {
    Vec2 centre;
    float size;
    Rect2 distance, bounds;
  };
  // At the top in the middle, slid along the top clear of the controls; false when no place is.
  static bool PlaceArrow(Vec2 screenSize, const std::vector<ScreenRectangle>& controls, ArrowPlace& out);

 private:
  Engine& engine_;
};

}  // namespace fc
