// Something the window draws over the scene and its on-screen controls, such as an advert or a
// loading screen, that may take the pointers. The executable adds them (Window::AddOverlay); the
// window draws them in the order added, and offers a new pointer to the last added first. One
// that belongs to the scene (a route on the road) is drawn under the controls instead.
//
// Depends on engine/core, engine/render (Painter, Font).
#pragma once
#include "engine/core/Math.h"

namespace fc {

class Font;
class Painter;

class Overlay {
 public:
  virtual ~Overlay() = default;
  // While true, the overlay takes every new pointer, and the keys press no control (Escape still
  // quits): nothing beneath it can be pressed.
  virtual bool modal() const = 0;
  // A pointer went down at a point (pixels from the bottom-left corner of a screen of that size).
  // True when the overlay takes it: the pointer's moves and its lift then stay with the overlay,
  // and nothing beneath it sees them.
  virtual bool PointerDown(Vec2 screenSize, Vec2 point) = 0;
  // The pointer the overlay took went up.
  virtual void PointerUp(Vec2 screenSize, Vec2 point) = 0;
  virtual void Draw(Painter& painter, Font& font, Vec2 screenSize) const = 0;
  // Drawn over the scene but under the on-screen controls and panels.
  virtual bool underControls() const { return false; }
};

// An overlay that only draws (a map, a marker): it never takes a pointer.
class DrawingOverlay : public Overlay {
 public:
  bool modal() const override { return false; }
  bool PointerDown(Vec2, Vec2) override { return false; }
  void PointerUp(Vec2, Vec2) override {}
};

}  // namespace fc
