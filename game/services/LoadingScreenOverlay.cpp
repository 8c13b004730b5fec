/*
 * Covers the window while a scene load is under way. It keeps no load state of its own: modal and
 * Draw each ask the LoadingScreen module, so they follow the same condition, and without that
 * module nothing is drawn or blocked.
 */
#include "game/services/LoadingScreenOverlay.h"

#include <algorithm>

#include "engine/render/Painter.h"
#include "game/services/LoadingScreen.h"

namespace fc {

bool LoadingScreenOverlay::modal() const {
  const LoadingScreen* ls = engine_.findModule<LoadingScreen>();
  return ls && ls->loading();
}

void LoadingScreenOverlay::Draw(Painter& p, Font& font, Vec2 s) const {
  const LoadingScreen* ls = engine_.findModule<LoadingScreen>();
  if (!ls || !ls->loading()) return;
  // "Basic", and any other style, for there is one look.
  constexpr Color kWhite{1, 1, 1, 1}, kBar{0.2f, 0.55f, 0.95f, 1};
  p.Rect({0, 0, s.x, s.y}, Color{0.06f, 0.07f, 0.09f, 1});
  // A height of 600 gives a title size of 42; 1080 would give 75.6 and is held at 56.
  const float nameSize = std::clamp(s.y * 0.07f, 18.0f, 56.0f);
  p.Text(font, "Loading", {0, s.y * 0.56f, s.x, s.y * 0.1f}, nameSize * 0.5f, Color{0.6f, 0.63f, 0.7f, 1});
  p.Text(font, ls->loadingTitle(), {0, s.y * 0.44f, s.x, s.y * 0.12f}, nameSize, kWhite);
  const float bw = s.x * 0.6f, bh = std::clamp(s.y * 0.02f, 8.0f, 18.0f);
  const Rect2 bar{(s.x - bw) / 2, s.y * 0.34f, bw, bh};
  p.RoundedRect(bar, bh / 2, Color{1, 1, 1, 0.15f});
  // In a window 1000 wide the track is 600 from x = 200, and half progress fills 300 of it.
  p.RoundedRect({bar.x, bar.y, bar.w * Clamp01(ls->progress()), bar.h}, bh / 2, kBar);
}

}  // namespace fc
