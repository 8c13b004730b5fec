// The window's debug overlay (F3 shows and hides it): each phase of the frame in milliseconds,
// averaged over the last frames, and what the renderer drew (FrameProfile). It takes no
// pointers and hides nothing beneath it.
//
// Depends on engine/core, engine/render (Overlay, Painter).
#pragma once
#include "engine/core/Profile.h"
#include "engine/render/Overlay.h"

namespace fc {

class ProfileOverlay : public Overlay {
 public:
  explicit ProfileOverlay(const FrameProfile& profile) : profile_(profile) {}
  bool modal() const override { return false; }
  bool PointerDown(Vec2, Vec2) override { return false; }
  void PointerUp(Vec2, Vec2) override {}
  void Draw(Painter& painter, Font& font, Vec2 screenSize) const override;

 private:
  const FrameProfile& profile_;
};

}  // namespace fc
