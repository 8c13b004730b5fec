/*
 * Shows the player how saving goes, working only from what the settings store reports at each
 * draw. Draw paints a red band holding the store's error text for as long as there is one, and
 * separately a pill whose opacity comes from SavedMark. SavedMark spots a commit by comparing the
 * store's count with the one it kept from the previous call, so it relies on being called frame
 * after frame.
 */
#include "app/SaveNoticeOverlay.h"

#include <algorithm>

#include "engine/render/ClearOfControls.h"
#include "engine/render/Painter.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/PointerRouter.h"

namespace fc {

std::string SaveNoticeOverlay::Notice() const {
  const SettingsStore* store = engine_.findModule<SettingsStore>();
  if (!store || store->saveError().empty()) return "";
  return "Progress cannot be saved (" + store->saveError() + ")";
}

// Const, yet it updates the mutable marks. The first call only records the count, so commits made
// earlier show nothing. With kSavedSeconds at 1.2, an age of 1.0 gives 0.2 / 0.4 = 0.5.
float SaveNoticeOverlay::SavedMark() const {
  const SettingsStore* store = engine_.findModule<SettingsStore>();
  if (!store) return 0;
  const double now = engine_.time().unscaledTime;
  if (seenCommits_ >= 0 && store->commits() > seenCommits_) savedAt_ = now;
  seenCommits_ = store->commits();
  const double age = now - savedAt_;
  if (age < 0 || age >= kSavedSeconds) return 0;
  return static_cast<float>(std::min(1.0, (kSavedSeconds - age) / (kSavedSeconds / 3)));
}

Rect2 SaveNoticeOverlay::SavedPlace(Vec2 s, const std::vector<ScreenRectangle>& controls) {
  const float h = std::clamp(s.y * 0.035f, 22.0f, 34.0f), w = h * 3.6f;
  Rect2 pill{(s.x - w) / 2, h * 0.5f, w, h};
  // The second slide, upward, runs only when the sideways one reports failure.
  if (!SlideClear(pill, controls, s, {h * 0.5f, 0})) SlideClear(pill, controls, s, {0, h * 0.5f});
  return pill;
}

void SaveNoticeOverlay::Draw(Painter& p, Font& font, Vec2 s) const {
  if (const std::string notice = Notice(); !notice.empty()) {
    const float h = std::clamp(s.y * 0.06f, 28.0f, 48.0f);
    const Rect2 band{0, s.y - h, s.x, h};
    p.Rect(band, Color{0.7f, 0.12f, 0.1f, 0.9f});
    p.Text(font, notice, band, h * 0.45f, Color{1, 1, 1, 1});
  }
  if (const float a = SavedMark(); a > 0) {
    const PointerRouter* router = engine_.findModule<PointerRouter>();
    const Rect2 pill = SavedPlace(s, router ? router->ShownControls() : std::vector<ScreenRectangle>{});
    const float h = pill.h, w = pill.w;
    p.RoundedRect(pill, h / 2, Color{0.08f, 0.1f, 0.12f, 0.75f * a});
    p.Circle({pill.x + h * 0.6f, pill.y + h / 2}, h * 0.2f, Color{0.35f, 0.85f, 0.45f, a});
    p.Text(font, "Saved", Rect2{pill.x + h, pill.y, w - h * 1.25f, h}, h * 0.5f, Color{1, 1, 1, a});
  }
}

}  // namespace fc
