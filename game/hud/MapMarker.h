// A place the way-finding shows: a dot with its symbol on the minimap, in `color`, where its
// object stands (kept on the map's edge when it is further away than the map reaches), and,
// while `goal` is on, a marker floating over it in the world with its name and distance. Only
// markers on active objects show, so a buyer hidden until goods are carried shows only then.
//
// Depends on engine/core.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace fc {

class MapMarker : public Component {
  FC_COMPONENT(MapMarker, Component)
 public:
  std::string label;   // what it is, as the player calls it ("Cash machine", "Hotel")
  std::string symbol;  // on the minimap's dot; the label's first letter when empty
  Color color{1, 0.85f, 0.2f, 1};
  bool goal = false;  // the player's current goal: also marked in the world
  float height = 3;   // the world marker floats this far above the object's origin

  // Calls `visit` with every marker that shows (enabled, on an active object), allocating
  // nothing: the overlays ask every frame.
  template <class Visit>
  static void ForEachShown(const Engine& engine, Visit visit) {
    engine.ForEachObjectOfType<MapMarker>(visit);
  }
};

}  // namespace fc
