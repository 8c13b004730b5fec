/*
 * Registers the marker's five fields with the class builder, each under its own name.
 */
#include "game/hud/MapMarker.h"

namespace fc {

void MapMarker::Bind(ClassBuilder<MapMarker>& c) {
  c.field("label", &MapMarker::label)
      .field("symbol", &MapMarker::symbol)
      .field("color", &MapMarker::color)
      .field("goal", &MapMarker::goal)
      .field("height", &MapMarker::height);
}

}  // namespace fc
