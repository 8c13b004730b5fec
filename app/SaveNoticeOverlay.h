// What the window says about saving: a notice along the top while the settings store cannot save
// (a read-only file, a full disk, another program holding its lock), so the player knows that
// progress is not kept; and a small "Saved" mark at the bottom centre, clear of the controls and
// the navigator's arrow, for a moment after each commit. Takes no pointer.
//
// Depends on engine/core, engine/render, engine/store, engine/ui.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Overlay.h"
#include "engine/render/Painter.h"
#include "engine/ui/RectTransform.h"

namespace fc {

class SaveNoticeOverlay : public Overlay {
 public:
  // How long the "Saved" mark shows after a commit; it fades over the last third.
  static constexpr double kSavedSeconds = 1.2;

  explicit SaveNoticeOverlay(Engine& engine) : engine_(engine) {}

  // What the notice says, "" while saving works.
  std::string Notice() const;
  // How opaque the "Saved" mark is now: 1 just after a commit, 0 when not shown (none since
  // the overlay was made, or the last is older than kSavedSeconds).
  float SavedMark() const;
  // Where the "Saved" mark goes on a screen of that size: the bottom centre, else slid along the
  // bottom to the nearest place clear of the controls, else up from it.
  static Rect2 SavedPlace(Vec2 screenSize, const std::vector<ScreenRectangle>& controls);

  bool modal() const override { return false; }
  bool PointerDown(Vec2 /*screenSize*/, Vec2 /*point*/) override { return false; }
  void PointerUp(Vec2 /*screenSize*/, Vec2 /*point*/) override {}
  void Draw(Painter& painter, Font& font, Vec2 screenSize) const override;

 private:
  Engine& engine_;
  // The store's commit count when last looked at, and when it last grew (unscaled time).
  mutable long long seenCommits_ = -1;
  mutable double savedAt_ = -1e9;
};

}  // namespace fc
