/*
 * Formats the profile's figures line by line into one shared buffer and draws them down a
 * translucent panel in the screen's top-left corner.
 */
#include "engine/render/ProfileOverlay.h"

#include <cstdio>

#include "engine/render/Painter.h"

namespace fc {

void ProfileOverlay::Draw(Painter& painter, Font& font, Vec2 screenSize) const {
  constexpr float kText = 14, kLine = 17, kPad = 8, kWidth = 250;
  // The extra three are the frame total and two lines of render counts; a further line without
  // raising this would fall below the panel.
  constexpr int kLines = kFramePhases + 3;
  const float height = kLines * kLine + 2 * kPad;
  const float top = screenSize.y - kPad;
  painter.Rect({kPad, top - height, kWidth, height}, Color{0, 0, 0, 0.6f});
  const Color white{1, 1, 1, 1};
  char line[96];
  // A baseline, with y growing upwards: 8 + 14 = 22 pixels below the panel's top.
  float y = top - kPad - kText;
  auto write = [&] {
    painter.TextLine(font, line, 2 * kPad, y, kText, white);
    y -= kLine;
  };
  double frame = 0;
  for (int p = 0; p < kFramePhases; p++) {
    const auto phase = static_cast<FramePhase>(p);
    // The total is the sum of the phases' averages, so time outside them is not in it.
    frame += profile_.recentMs(phase);
    std::snprintf(line, sizeof line, "%-12s %6.2f ms", FramePhaseName(phase), profile_.recentMs(phase));
    write();
  }
  std::snprintf(line, sizeof line, "%-12s %6.2f ms", "frame", frame);
  write();
  const RenderCounts& r = profile_.render;
  std::snprintf(line, sizeof line, "draws %d  instances %d", r.draws, r.instances);
  write();
  std::snprintf(line, sizeof line, "triangles %d  state changes %d", r.triangles, r.stateChanges);
  write();
}

}  // namespace fc
