// The minimap in the top left corner, under the meters: the ground round the player seen from
// above and turned with the player (straight ahead is up), the roads, pavements and buildings
// as the scene's drawn solid boxes that never move (in the colours they are drawn in, higher
// ones over lower ones), the route the
// navigator drives, the map markers (MapMarker; one further away stays on the map's edge) and
// the player, on foot or at the wheel, as an arrow in the middle. It takes no pointer. A scene
// with nothing to find (no marker, no navigator: a room) shows no map, which would only cover
// its buttons; it slides off a control or panel in its place, and one over the whole screen (the
// club's veil, the death screen) hides it.
//
// Depends on engine/core, engine/physics, engine/scene, engine/render, engine/ui, game/services.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Overlay.h"
#include "engine/render/Painter.h"

namespace fc {

class MinimapOverlay : public DrawingOverlay {
 public:
  explicit MinimapOverlay(Engine& engine) : engine_(engine) {}
  void Draw(Painter& painter, Font& font, Vec2 screenSize) const override;

  static constexpr float kReach = 70;  // metres from the player to the map's edge, ahead
  // Where the map is on a screen of that size: below the meters, its size a share of the
  // screen's smaller side.
  static Rect2 Place(Vec2 screenSize);
  // Whether the scene has a map to show: map markers or a route navigator.
  static bool ShownIn(const Engine& engine);
  // Whether the map shows now on a screen of that size, and where: the scene has one, there is a
  // player to centre it on, and it lies at Place or, where a shown control or panel is there (the
  // goal panel on a phone held upright), slid down or up to the nearest clear place; a panel over
  // every place (the club's veil) hides it.
  static bool Shows(Engine& engine, Vec2 screenSize, Rect2& place);

  // What the map shows of the player: where and which way it faces (on the ground plane).
  struct Viewpoint {
    Vec3 position;
    Vec3 forward{0, 0, 1};
    bool driving = false;
  };
  // The car the player drives, else the walking player, else the object tagged "Player".
  static bool FindViewpoint(const Engine& engine, Viewpoint& out);

  // A solid box's footprint as the map draws it: its four corners on the ground, its top and
  // the colour it is drawn in.
  struct Footprint {
    Vec2 corners[4];
    float top;
    Color color;
  };
  // The scene's drawn solid box colliders that never move (on no rigid body), lowest top first.
  static void CollectFootprints(const Engine& engine, std::vector<Footprint>& out);

 private:
  Engine& engine_;
  mutable std::vector<Footprint> footprints_;
  mutable size_t footprintsOfScene_ = 0;  // how many scenes had loaded when they were collected
};

}  // namespace fc
