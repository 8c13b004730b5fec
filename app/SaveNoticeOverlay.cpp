/*
 * Paints a red band with the store's save error for as long as there is one. Draw asks Notice
 * afresh each time, so no state is kept here that could go stale.
 */
#include "app/SaveNoticeOverlay.h"

#include <algorithm>

#include "engine/render/Painter.h"
#include "engine/store/SettingsStore.h"

namespace fc {

std::string SaveNoticeOverlay::Notice() const {
  const SettingsStore* store = engine_.findModule<SettingsStore>();
  if (!store || store->saveError().empty()) return "";
  return "Progress cannot be saved (" + store->saveError() + ")";
}

void SaveNoticeOverlay::Draw(Painter& p, Font& font, Vec2 s) const {
  const std::string notice = Notice();
  if (notice.empty()) return;
  // A height of 720 gives 43.2; 400 gives 24, raised to 28.
  const float h = std::clamp(s.y * 0.06f, 28.0f, 48.0f);
  const Rect2 band{0, s.y - h, s.x, h};
  p.Rect(band, Color{0.7f, 0.12f, 0.1f, 0.9f});
  p.Text(font, notice, band, h * 0.45f, Color{1, 1, 1, 1});
}

}  // namespace fc
