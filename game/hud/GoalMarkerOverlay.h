// Markers in the world over what the player is going for: over the navigator's target while it
// navigates (named after the map marker there, "Pickup" or "Hotel", else "Goal"), else over the
// first run's goal under way (GoalChain's target, named after the goal), and over every map
// marker whose `goal` is on, each a pin with its name and distance, seen through the scene's
// camera. One that is off screen or behind the camera is held at the screen's edge, on the side
// it lies. A pin never covers a control or a panel that shows, nor the minimap: it slides along the edge it is
// held at (up and down the sides, along the bottom), or up and down where it is in view, to the
// nearest clear place, and is left out when there is none. It takes no pointer.
//
// Depends on engine/core, engine/scene, engine/render, game/services (RouteNavigator), game/flow
// (GoalChain).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Overlay.h"
#include "engine/render/Painter.h"
#include "engine/ui/RectTransform.h"

namespace fc {

class GoalMarkerOverlay : public DrawingOverlay {
 public:
  explicit GoalMarkerOverlay(Engine& engine) : engine_(engine) {}
  void Draw(Painter& painter, Font& font, Vec2 screenSize) const override;

  // A pin as drawn on a screen: the point it points at, its size, the whole of it with its label
  // (the rectangle kept clear of the controls) and the label's words.
  struct Pin {
    Vec2 point;
    float size;
    Rect2 bounds;
    std::string label;
  };
  // Every pin the overlay draws on a screen of that size, where it draws it.
  void Place(Vec2 screenSize, std::vector<Pin>& out) const;

  // How far a navigator's target may be from a map marker to take its name.
  static constexpr float kNamingReach = 12;
  // The name of the navigator's target: the nearest map marker's within kNamingReach, or "Goal".
  static std::string TargetName(const Engine& engine, Vec3 target);

 private:
  Engine& engine_;
  mutable std::vector<Pin> pins_;  // kept between frames: no allocation once placed
  mutable std::vector<ScreenRectangle> taken_;  // what the pins keep clear of
};

}  // namespace fc
