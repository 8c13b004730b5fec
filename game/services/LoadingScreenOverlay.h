// The loading screen of LoadingScreen while a load is under way (style "Basic": a dark
// background, the scene's title and a progress bar). It takes every new pointer meanwhile.
//
// Depends on engine/core, engine/render, game/services (LoadingScreen).
#pragma once
#include "engine/core/Engine.h"
#include "engine/render/Overlay.h"

namespace fc {

class LoadingScreenOverlay : public Overlay {
 public:
  explicit LoadingScreenOverlay(Engine& engine) : engine_(engine) {}

  bool modal() const override;
  bool PointerDown(Vec2 /*screenSize*/, Vec2 /*point*/) override { return modal(); }
  void PointerUp(Vec2 /*screenSize*/, Vec2 /*point*/) override {}
  void Draw(Painter& painter, Font& font, Vec2 screenSize) const override;

 private:
  Engine& engine_;
};

}  // namespace fc
