// A notice along the top of the window while the settings store cannot save (a read-only file,
// a full disk): the player keeps playing, and knows that progress is not kept. Takes no pointer.
//
// Depends on engine/core, engine/render, engine/store.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Overlay.h"

namespace fc {

class SaveNoticeOverlay : public Overlay {
 public:
  explicit SaveNoticeOverlay(Engine& engine) : engine_(engine) {}

  // What the notice says, "" while saving works.
  std::string Notice() const;

  bool modal() const override { return false; }
  bool PointerDown(Vec2 /*screenSize*/, Vec2 /*point*/) override { return false; }
  void PointerUp(Vec2 /*screenSize*/, Vec2 /*point*/) override {}
  void Draw(Painter& painter, Font& font, Vec2 screenSize) const override;

 private:
  Engine& engine_;
};

}  // namespace fc
